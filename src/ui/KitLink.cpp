/*
 * Makes a label act as a link. A left-button release inside it and the keys FocusFrame accepts
 * both go through activate, which emits clicked only while enabled. paintEvent draws the label
 * first, then the focus frame over it.
 */
#include "ui/KitLink.h"

#include "ui/FocusFrame.h"
#include "ui/KitLinkAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

KitLink::KitLink(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : KitLabel(text, font, colour, parent)
{
    // Registers the accessibility factory before any link can be queried; calls after the first do
    // nothing.
    KitLinkAccessible::install();
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab like a button, never focused by a click.
    setFocusPolicy(Qt::TabFocus);
}

void KitLink::activate()
{
    if (isEnabled())
        Q_EMIT clicked();
}

void KitLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the label counts, so pressing and then dragging off does not follow
    // the link.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    KitLabel::mouseReleaseEvent(event);
}

void KitLink::keyPressEvent(QKeyEvent* event)
{
    // The accepted key is consumed here, and the base class never sees it.
    if (FocusFrame::choosesControl(event)) {
        activate();
        return;
    }
    KitLabel::keyPressEvent(event);
}

void KitLink::paintEvent(QPaintEvent* event)
{
    KitLabel::paintEvent(event);
    if (FocusFrame::shown(this)) {
        QPainter painter(this);
        FocusFrame::draw(painter, rect());
    }
}
