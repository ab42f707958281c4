/*
 * Draws the account picture stretched over the whole widget on a light background. A left click
 * released inside the widget, or a choosing key while it has focus, becomes clicked(). The focus
 * frame is drawn only when FocusFrame::shown says so.
 */
#include "account/AvatarPicture.h"

#include "ui/DrawnControlAccessible.h"
#include "ui/FocusFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

AvatarPicture::AvatarPicture(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab like a button, never focused by a click.
    setFocusPolicy(Qt::TabFocus);
    // A button that opens the user-centre menu, to a screen reader.
    DrawnControlAccessible::present(this, QAccessible::ButtonMenu);
}

void AvatarPicture::setPictureBytes(const QByteArray& bytes)
{
    QPixmap picture;
    // A failed load leaves the pixmap null, so the previous picture is dropped and paintEvent
    // shows only the background.
    picture.loadFromData(bytes);
    m_picture = picture;
    update();
}

void AvatarPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }
    if (FocusFrame::shown(this))
        FocusFrame::draw(painter, rect());
}

void AvatarPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // The release point is checked, so a press that is dragged off the widget before release emits
    // nothing.
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void AvatarPicture::keyPressEvent(QKeyEvent* event)
{
    // Keys that FocusFrame does not count as choosing the control go on to the base class.
    if (isEnabled() && FocusFrame::choosesControl(event)) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
