/*
 * Turns a text into a QR picture with libqrencode. encode owns the symbol through a pointer that
 * frees it with QRcode_free, and both public functions go through it, so an empty or unencodable
 * text gives a width of 0 or a null image.
 */
#include "funds/QrCodePicture.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

struct QrFree
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};

std::unique_ptr<QRcode, QrFree> encode(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    const QByteArray bytes = text.toUtf8();
    return std::unique_ptr<QRcode, QrFree>(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
}

} // namespace

int QrCodePicture::moduleCount(const QString& text)
{
    const auto code = encode(text);
    return code ? code->width : 0;
}

QImage QrCodePicture::render(const QString& text, int side)
{
    const auto code = encode(text);
    if (!code)
        return {};
    const int modules = code->width;
    // For example, 25 modules on a 218-pixel side give 218 / 33 = 6 pixels per module and an
    // offset of (218 − 150) / 2 = 34, wider than the 24-pixel quiet zone.
    const int scale = side / (modules + 2 * QuietModules);
    if (scale < 1)
        return {};
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int offset = (side - modules * scale) / 2;
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bit 0 of each module byte: dark.
            if (code->data[y * modules + x] & 1)
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
        }
    }
    return image;
}
