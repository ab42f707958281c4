#include "ui/KitLink.h"

#include <QMouseEvent>

KitLink::KitLink(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : KitLabel(text, font, colour, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void KitLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        isEnabled())
        Q_EMIT clicked();
    KitLabel::mouseReleaseEvent(event);
}
