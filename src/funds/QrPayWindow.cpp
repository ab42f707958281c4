/*
 * Builds the QR payment overlay. open constructs it over the main window, shows it and gives the
 * close button the focus. The constructor snapshots the main window and then lays out the heading,
 * the framed code, the amount, the instruction and the close button inside PanelRect. paintEvent
 * draws the dimmed snapshot with the rounded panel on top. The window deletes itself when it
 * closes, whether by Escape or by the button.
 */
#include "funds/QrPayWindow.h"

#include "funds/QrCodePicture.h"
#include "funds/core/TopUpExchange.h"
#include "ui/Colours.h"
#include "ui/EscapeCloses.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

const QRect PanelRect(241, 60, 420, 520);

} // namespace

QString QrPayWindow::headingFor(const QString& method)
{
    // Any method other than qq gets the WeChat heading.
    return method == TopUpExchange::qq() ? QStringLiteral("手机QQ扫码支付")
                                         : QStringLiteral("微信扫码支付");
}

QrPayWindow* QrPayWindow::open(QWidget* mainWindow, const QString& method, const QString& link,
                               const QString& amountText)
{
    auto* window = new QrPayWindow(mainWindow, method, link, amountText);
    // The origin of the parent is where the snapshot was taken, so the dimmed copy lines up with
    // the widgets it covers.
    window->move(0, 0);
    window->show();
    window->raise();
    window->m_close->setFocus();
    return window;
}

QrPayWindow::QrPayWindow(QWidget* mainWindow, const QString& method, const QString& link,
                         const QString& amountText)
    : QWidget(nullptr), m_text(link)
{
    setObjectName(QStringLiteral("QrPayWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    EscapeCloses::install(this);
    setFixedSize(WindowSize);
    // Taken before the window is attached, so the copy shows the main window alone.
    m_snapshot = mainWindow->grab(QRect(QPoint(0, 0), WindowSize));
    setParent(mainWindow);

    const int left = PanelRect.left();
    const int width = PanelRect.width();
    m_heading =
        new KitLabel(headingFor(method), Fonts::yahei(18, true), Colours::highlight(), this);
    m_heading->setObjectName(QStringLiteral("qrHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setGeometry(left, PanelRect.top() + 24, width, 36);

    auto* frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("qrFrame"));
    // Centred in the panel: 241 + (420 − 250) / 2 = 326.
    frame->setGeometry(left + (width - FrameSide) / 2, PanelRect.top() + 78, FrameSide, FrameSide);
    frame->setStyleSheet(QStringLiteral(
        "QLabel#qrFrame { background: white; border: 1px solid #c8d4e0; border-radius: 6px; }"));

    // Drawn in the screen's own pixels, so every module stays a sharp square.
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2 the code is rendered 436 pixels square and then tagged with that ratio, so
    // the label shows it in 218 logical pixels.
    m_code = QrCodePicture::render(link, qRound(QrSide * ratio));
    m_code.setDevicePixelRatio(ratio);
    m_qr = new QLabel(frame);
    m_qr->setObjectName(QStringLiteral("qrPicture"));
    m_qr->setGeometry((FrameSide - QrSide) / 2, (FrameSide - QrSide) / 2, QrSide, QrSide);
    m_qr->setAlignment(Qt::AlignCenter);
    // Null when the link could not be encoded or the side cannot hold one pixel per module plus
    // the quiet zone; hasCode reports the same state.
    if (m_code.isNull()) {
        m_qr->setFont(Fonts::yahei(12));
        m_qr->setStyleSheet(QStringLiteral("QLabel { color: rgb(189, 0, 0); background: white; }"));
        m_qr->setText(QStringLiteral("二维码生成失败"));
    } else {
        m_qr->setPixmap(QPixmap::fromImage(m_code));
    }

    m_amount = new KitLabel(QStringLiteral("支付金额：") + amountText + QStringLiteral("元"),
                            Fonts::yahei(15), Colours::orange(), this);
    m_amount->setObjectName(QStringLiteral("qrAmount"));
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setGeometry(left, PanelRect.top() + 340, width, 30);

    QString instruction = QStringLiteral(
        "请打开手机扫一扫进行支付\r\n\r\n请在支付成功后关闭二维码窗口，并刷新账户。");
    // The text carries CR LF pairs, and the label gets single newlines so each break counts once.
    instruction.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* note = new KitLabel(instruction, Fonts::yahei(11), Colours::caption(), this);
    note->setObjectName(QStringLiteral("qrInstruction"));
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(left + 20, PanelRect.top() + 378, width - 40, 64);

    m_close = new KitButton(QStringLiteral("关闭二维码窗口"), this);
    m_close->setObjectName(QStringLiteral("qrCloseButton"));
    m_close->setCaptionFont(Fonts::yahei(13));
    m_close->setHandCursor(true);
    // The button is centred as well: 241 + (420 − 180) / 2 = 361.
    m_close->setGeometry(left + (width - 180) / 2, PanelRect.top() + 458, 180, 42);
    connect(m_close, &KitButton::clicked, this, &QWidget::close);
}

void QrPayWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_snapshot);
    // A translucent dark wash over the whole snapshot; the panel is then filled at alpha 248, so
    // it is almost opaque.
    painter.fillRect(rect(), QColor(20, 28, 40, 170));
    QPainterPath panel;
    panel.addRoundedRect(PanelRect, 10, 10);
    painter.fillPath(panel, QColor(255, 255, 255, 248));
    painter.setPen(QColor(0, 136, 255, 90));
    painter.drawPath(panel);
}
