/*
 * Shows the splash picture centred on the primary screen's available area. After DelayMs a
 * single-shot precise timer fires, and timerFired() emits timeUp.
 */
#include "app/SplashWindow.h"

#include "ui/HeldPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Vardelo"));
    setFixedSize(WindowSize);
    m_picture = new HeldPicture(QStringLiteral("splash"), this);
    // With no primary screen, the window stays wherever the system places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the picture stays its full time.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::timerFired);
    m_timer.start();
}

void SplashWindow::timerFired()
{
    // Stopping an expired single-shot timer does nothing. It does matter when timerFired() is
    // called directly as a slot while the timer is still pending.
    m_timer.stop();
    Q_EMIT timeUp();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture->pixmap());
}
