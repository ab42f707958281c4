#pragma once

#include <QImage>
#include <QString>

// A QR code drawn here, from the text itself: the payment link never leaves the program.
class QrCodePicture
{
public:
    // Light modules around the code, as every reader expects.
    static constexpr int QuietModules = 4;

    // The text (UTF-8, error correction M) as a square black-on-white picture of side×side
    // pixels: every module the same whole number of pixels, the code centred with at least
    // the quiet zone around it. A null image when the text cannot be encoded or the code
    // would not fit at one pixel per module.
    static QImage render(const QString& text, int side);
    // The number of modules along one side of the code for the text (0 when it cannot be
    // encoded); a test compares this with what a reader finds.
    static int moduleCount(const QString& text);
};
