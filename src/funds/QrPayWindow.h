#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class KitButton;
class KitLabel;
class QLabel;

// The QR payment panel (902 × 641), a child of the main window at (0, 0) that covers it
// while a WeChat or QQ wallet payment is pending: a dimmed snapshot of the main window
// behind a panel with the heading, the code of the payment link, the amount and the
// instruction. "关闭二维码窗口" destroys it.
class QrPayWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{902, 641};
    static constexpr int QrSide = 218;
    static constexpr int FrameSide = 250;

    // Snapshots mainWindow, places the window over it and shows it. method: weixin or qq.
    static QrPayWindow* open(QWidget* mainWindow, const QString& method, const QString& link,
                             const QString& amountText);

    static QString headingFor(const QString& method);

    // The QR picture box (218 × 218): the code, or the failure text when there is none.
    bool hasCode() const { return !m_code.isNull(); }
    // The text the code carries (the payment link).
    QString encodedText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QrPayWindow(QWidget* mainWindow, const QString& method, const QString& link,
                const QString& amountText);

    QString m_text;
    QPixmap m_snapshot;
    QImage m_code;
    KitLabel* m_heading = nullptr;
    QLabel* m_qr = nullptr;
    KitLabel* m_amount = nullptr;
    KitButton* m_close = nullptr;
};
