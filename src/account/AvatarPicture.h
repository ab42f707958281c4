#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QWidget>

// The user-centre avatar: the account's picture drawn on the panel's light background,
// scaled into the widget. A left click on an enabled avatar emits clicked(), as do Enter
// and Space when it has the keyboard focus.
class AvatarPicture : public QWidget
{
    Q_OBJECT
public:
    explicit AvatarPicture(QWidget* parent = nullptr);

    // Bytes of any picture format the program reads; bytes that are no picture show
    // just the background.
    void setPictureBytes(const QByteArray& bytes);
    const QPixmap& picture() const { return m_picture; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap m_picture;
    QColor m_background{249, 249, 249};
};
