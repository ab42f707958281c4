/*
 * Paints a 102×126 photo with no alpha channel and returns PNG bytes. The painter's block ends
 * before the image is saved.
 */
#include "pictures/IdPhotoPainter.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

QByteArray IdPhotoPainter::png(const QColor& background, const QColor& figure)
{
    constexpr int Width = 102;
    constexpr int Height = 126;
    QImage image(Width, Height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wall(0, 0, 0, Height);
        wall.setColorAt(0.0, background.lighter(115));
        wall.setColorAt(1.0, background);
        painter.fillRect(image.rect(), wall);

        painter.setPen(Qt::NoPen);
        painter.setBrush(figure);
        // Later shapes cover earlier ones: the face covers the neck top and the hair the forehead.
        // The shoulders run past the bottom edge and are cropped.
        painter.drawEllipse(QRectF(8, 88, 86, 80)); // shoulders
        painter.setBrush(QColor(238, 206, 179));
        painter.drawRect(QRectF(42, 70, 18, 22));    // neck
        painter.drawEllipse(QRectF(30, 26, 42, 52)); // face
        painter.setBrush(figure.darker(120));
        // Angles are in sixteenths of a degree, so 0 to 180 is the upper half. The mouth arc
        // starts at 200 and spans 140, the lower curve.
        painter.drawChord(QRectF(28, 20, 46, 40), 0, 180 * 16); // hair
        painter.setBrush(QColor(60, 45, 40));
        painter.drawEllipse(QRectF(40, 48, 5, 4)); // eyes
        painter.drawEllipse(QRectF(57, 48, 5, 4));
        painter.setPen(QPen(QColor(170, 90, 90), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(44, 58, 14, 8), 200 * 16, 140 * 16); // mouth
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
