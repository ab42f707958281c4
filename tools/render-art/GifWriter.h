#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

// Minimal GIF89a encoder: one frame, a palette of up to 256 colours found by
// median cut, LZW-compressed image data. Pixels that are mostly transparent
// become the transparent palette entry; partly transparent ones are blended
// over the matte colour first.
class GifWriter
{
public:
    static QByteArray encode(const QImage& source, const QColor& matte = Qt::white);

private:
    static QByteArray compress(const QByteArray& indices, int minCodeSize);
};
