#pragma once

#include <QByteArray>
#include <QColor>

// Draws the demo ID photo of a registered person: a 102 x 126 PNG, a head and shoulders
// on a plain background. Shapes only, no text, so no font system is needed.
class IdPhotoPainter
{
public:
    static QByteArray png(const QColor& background, const QColor& figure);
};
