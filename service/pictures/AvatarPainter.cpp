/*
 * Paints a 100×100 avatar in memory and returns PNG bytes. The painter's block closes before
 * saving, so painting has ended.
 */
#include "pictures/AvatarPainter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QByteArray AvatarPainter::png(const QColor& background, const QColor& figure)
{
    constexpr int Size = 100;
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // Corners outside the disc keep this light grey.
    image.fill(QColor(249, 249, 249));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);

        QRadialGradient glow(QPointF(38, 30), 70);
        glow.setColorAt(0.0, background.lighter(140));
        glow.setColorAt(1.0, background);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(2, 2, Size - 4, Size - 4));

        QPainterPath clip;
        clip.addEllipse(QRectF(2, 2, Size - 4, Size - 4));
        // The clip trims the shoulders, which reach y=130, to the disc. It is switched off before
        // the ring so the whole outline shows.
        painter.setClipPath(clip);

        painter.setBrush(figure);
        painter.drawEllipse(QRectF(14, 66, 72, 64)); // shoulders
        painter.drawEllipse(QRectF(31, 20, 38, 42)); // head

        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(background.darker(130), 2));
        painter.drawEllipse(QRectF(2, 2, Size - 4, Size - 4));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
