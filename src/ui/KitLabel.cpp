/*
 * Sets the text colour through the palette's WindowText role and keeps a copy for colour(); the
 * background stays see-through over the parent.
 */
#include "ui/KitLabel.h"

KitLabel::KitLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QLabel(text, parent)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setColour(colour);
}

void KitLabel::setColour(const QColor& colour)
{
    m_colour = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}
