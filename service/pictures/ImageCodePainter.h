#pragma once

#include <QByteArray>
#include <QString>

// Draws an image code as a small PNG (114 x 49): each character from a stroke alphabet of
// our own (no fonts needed, so it works in a console program), turned and shifted a
// little, over a pale ground with a few noise lines and dots.
class ImageCodePainter
{
public:
    static constexpr int Width = 114;
    static constexpr int Height = 49;

    // The characters a code is made of: capitals and digits that cannot be mistaken for
    // one another (no 0/O, 1/I, ...).
    static QString alphabet();
    // The PNG bytes; seed makes the drawing repeatable.
    static QByteArray png(const QString& code, quint32 seed);
};
