/*
 * Gives a frameless top-level window a painted background, a one-pixel border, an optional close
 * picture and dragging with the left button. A press records the grip offset. Each move with the
 * button held places the window at the cursor minus that grip, and the release ends the drag.
 */
#include "usercentre/FramedWindow.h"

#include "ui/ArtLibrary.h"
#include "ui/EscapeCloses.h"
#include "ui/KitButton.h"

#include <QMouseEvent>
#include <QPainter>

FramedWindow::FramedWindow(QWidget* owner, QSize size, const QString& title)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setFixedSize(size);
}

KitButton* FramedWindow::addCloseButton(bool light)
{
    auto* close = new KitButton(QString(), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // The button sits eight pixels in from the top and right edges: width - 26 + 18 = width - 8.
    close->setGeometry(width() - 26, 8, 18, 18);
    close->setHandCursor(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setPurpose(QStringLiteral("关闭"));
    EscapeCloses::install(this);
    const QPixmap face = ArtLibrary::pixmap(
        light ? QStringLiteral("close_light") : QStringLiteral("close_dark"), close->size());
    // The pressed picture is the normal one.
    close->setPictures(face, face, face);
    connect(close, &KitButton::clicked, this, &QWidget::close);
    return close;
}

void FramedWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(m_border);
    // The rectangle is shrunk by one so the pen's right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FramedWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The grip is the cursor's offset from the frame's top-left, and it is kept for the whole
        // drag. For example, a press at global (500, 300) on a window at (400, 250) gives a grip
        // of (100, 50).
        m_grip = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FramedWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_grip);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void FramedWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
