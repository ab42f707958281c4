#pragma once

#include <QByteArray>
#include <QPoint>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AppContext;
class KitButton;
class QLineEdit;

// Password recovery: a small window of its own (not blocking the main window) where the
// account, the registered phone and the code of a picture the service draws are typed;
// the service then sends both passwords to the phone. The picture's cookie ties the code
// to this client. Created when opened, destroyed when closed.
class RecoverPasswordView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{304, 348};

    // Opens the window owned by owner, or brings the open one to the front.
    static RecoverPasswordView* open(AppContext& context, QWidget* owner);

    RecoverPasswordView(AppContext& context, QWidget* owner);

    // The bytes of the picture shown; empty while none arrived.
    QByteArray codePictureBytes() const { return m_pictureBytes; }

    QCoro::Task<> fetchImageCode();
    QCoro::Task<> recover();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLineEdit* box(const QString& name, const QString& placeholder, QRect rect);
    void showCodePicture(const QByteArray& bytes);
    void clearCode();

    AppContext& m_context;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_code = nullptr;
    KitButton* m_codePicture = nullptr;
    KitButton* m_recoverButton = nullptr;
    KitButton* m_closeButton = nullptr;
    QByteArray m_pictureBytes;
    int m_fetchTicket = 0;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
