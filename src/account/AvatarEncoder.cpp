/*
 * Turns picture bytes of any format Qt reads into a 100 x 100 JPEG in memory by painting the
 * source stretched over a white canvas and saving that canvas. Unreadable bytes or a failed save
 * give nothing.
 */
#include "account/AvatarEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

std::optional<QByteArray> AvatarEncoder::jpegFrom(const QByteArray& pictureBytes)
{
    const QImage source = QImage::fromData(pictureBytes);
    if (source.isNull())
        return std::nullopt;
    QImage canvas(Side, Side, QImage::Format_RGB32);
    // Transparent pictures land on white, as JPEG keeps no transparency.
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // canvas is saved.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, Side, Side), source);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.save(&buffer, "JPEG", Quality))
        return std::nullopt;
    return jpeg;
}
