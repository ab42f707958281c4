#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

// The text layer of a PDF that QPdfWriter wrote, made to read back as the text drawn. The
// writer names each embedded glyph by the lowest code point the font maps to it, and the
// CJK fonts map a Kangxi radical and its ideograph to one glyph (⼾ U+2F3E and 户 U+6237),
// so copying or searching "账户" found "账⼾". Each radical the text maps is put back to
// the ideograph that was drawn with the same glyph; the map keeps its length, so the
// file's offsets stay true.
class ReceiptTextLayer
{
public:
    // pdf with the radicals of its text maps replaced by the ideographs of drawn that share
    // their glyphs in fonts (the fonts the text was drawn in).
    static QByteArray restoreIdeographs(QByteArray pdf, const QList<QFont>& fonts,
                                        const QString& drawn);
};
