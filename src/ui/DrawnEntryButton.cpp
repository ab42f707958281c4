/*
 * Puts a focusable, unpainted button over an entry that its parent draws. Mouse events pass
 * through to the parent, and each focus change repaints the parent under the button so its frame
 * appears or goes.
 */
#include "ui/DrawnEntryButton.h"

DrawnEntryButton::DrawnEntryButton(const QString& caption, const QRect& geometry, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(caption);
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void DrawnEntryButton::paintEvent(QPaintEvent*)
{
    // The parent draws the entry.
}

void DrawnEntryButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    if (parentWidget())
        parentWidget()->update(geometry());
}

void DrawnEntryButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    if (parentWidget())
        parentWidget()->update(geometry());
}
