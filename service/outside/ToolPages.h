#pragma once

#include "http/HttpResponse.h"

#include <QByteArray>
#include <QString>

// The web tool pages on the outside port: "/tools/<slug>/" for every tool of the client's
// catalogue. The tools a desktop user can use without a network are small working pages
// (their script runs in the page; the QR code picture and the MD5 digest are computed here,
// at "/tools/qrcode/qr.svg?text=" and "/tools/md5/digest?text="); every other tool answers
// an honest page that names it and says it needs the network.
class ToolPages
{
public:
    // Whether the path belongs to the tool pages.
    static bool serves(const QString& path);
    static HttpResponse handle(const QString& path, const QByteArray& rawQuery);

    // The page of one tool (UTF-8 HTML); empty when the slug names no tool.
    static QByteArray page(const QString& slug);
    // Whether the tool of that slug has a working page.
    static bool works(const QString& slug);
    // An SVG picture of the QR code of the text (UTF-8), error correction level M.
    static QByteArray qrSvg(const QString& text);
    // The MD5 digest of the text's UTF-8 bytes, 32 lower-case hex digits.
    static QByteArray md5Hex(const QString& text);
};
