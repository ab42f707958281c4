#pragma once

#include <QByteArray>
#include <QColor>

// Draws the demo avatar: a 100 x 100 PNG with a simple bust on a coloured disc. Shapes
// only, no text, so no font system is needed.
class AvatarPainter
{
public:
    static QByteArray png(const QColor& background, const QColor& figure);
};
