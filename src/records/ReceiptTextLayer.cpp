/*
 * Rewrites the ToUnicode maps of a PDF so that text recorded as Kangxi or supplementary radicals
 * reads back as the ideographs actually drawn. radicalsDrawnAs pairs each radical with a drawn
 * ideograph that has the same glyph in one of the fonts. restoreIdeographs then walks every cmap
 * section and swaps those radical codes in place, keeping every token four hex digits long.
 */
#include "records/ReceiptTextLayer.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>

namespace {

// CJK Radicals Supplement and Kangxi Radicals: code points below the unified ideographs that
// the CJK fonts draw with an ideograph's glyph.
constexpr char16_t FirstRadical = 0x2E80;
constexpr char16_t LastRadical = 0x2FDF;

// Example: with 户 in drawn, its glyph index maps to 0x6237. If the radical at 0x2F3E (position
// 0xBE in radicals) gets the same index, ideographOf[0x2F3E] becomes 0x6237. A later font that
// pairs the same radical replaces the earlier entry.
QHash<char16_t, char16_t> radicalsDrawnAs(const QList<QFont>& fonts, const QString& drawn)
{
    QString radicals;
    for (char16_t code = FirstRadical; code <= LastRadical; ++code)
        radicals += QChar(code);
    QHash<char16_t, char16_t> ideographOf;
    for (const QFont& font : fonts) {
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
        if (!raw.isValid())
            continue;
        QHash<quint32, char16_t> drawnGlyphs;
        for (QChar c : drawn) {
            // Surrogates and code points up to the radicals are skipped, so only single-unit
            // ideographs ever become replacements for a four-digit token.
            if (c.unicode() > LastRadical && !c.isSurrogate())
                drawnGlyphs.insert(raw.glyphIndexesForString(QString(c)).value(0), c.unicode());
        }
        // Glyph 0 is the missing glyph. Without this step, every radical the font lacks would pair
        // with any drawn character it also lacks.
        drawnGlyphs.remove(0);
        const QList<quint32> glyphs = raw.glyphIndexesForString(radicals);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (const auto found = drawnGlyphs.constFind(glyphs.at(i)); found != drawnGlyphs.cend())
                ideographOf.insert(char16_t(FirstRadical + i), found.value());
        }
    }
    return ideographOf;
}

} // namespace

QByteArray ReceiptTextLayer::restoreIdeographs(QByteArray pdf, const QList<QFont>& fonts,
                                               const QString& drawn)
{
    const QHash<char16_t, char16_t> ideographOf = radicalsDrawnAs(fonts, drawn);
    if (ideographOf.isEmpty())
        return pdf;
    // In "<first> <last> [<u1> <u2> …]" (bfrange) and "<code> <u>" (bfchar) lines, the
    // leading codes are glyphs and the rest the text they stand for; a range written
    // "<first> <last> <u>" counts up from u, so only a one-glyph range may change.
    static const QRegularExpression hexToken(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    qsizetype from = 0;
    while ((from = pdf.indexOf("begincmap", from)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", from);
        if (end < 0)
            break;
        // Read as Latin-1, each character is one byte, so indexes into map equal byte offsets from
        // `from`.
        const QString map = QString::fromLatin1(pdf.mid(from, end - from));
        int glyphTokens = 0;
        qsizetype lineStart = 0;
        for (const QString& line : map.split(QLatin1Char('\n'))) {
            // glyphTokens says how many leading tokens of a line are glyph codes: 2 inside
            // bfrange, 1 inside bfchar, 0 elsewhere, where lines are left alone.
            if (line.endsWith(QLatin1String("beginbfrange")))
                glyphTokens = 2;
            else if (line.endsWith(QLatin1String("beginbfchar")))
                glyphTokens = 1;
            else if (line.startsWith(QLatin1String("endbf")))
                glyphTokens = 0;
            else if (glyphTokens > 0) {
                const bool array = line.contains(QLatin1Char('['));
                int index = 0;
                for (const QRegularExpressionMatch& token : hexToken.globalMatch(line)) {
                    const bool text = index++ >= glyphTokens;
                    const auto code = char16_t(token.captured(1).toUInt(nullptr, 16));
                    if (!text || !ideographOf.contains(code))
                        continue;
                    // For a bfrange line without an array, only a range whose first and last glyph
                    // are equal is rewritten. For example, "<0012> <0012> <2F3E>" becomes "<0012>
                    // <0012> <6237>".
                    if (glyphTokens == 2 && !array) {
                        const QStringList parts = line.split(QLatin1Char(' '));
                        if (parts.size() < 2 || parts.at(0) != parts.at(1))
                            continue;
                    }
                    const QByteArray ideograph = QByteArray::number(ideographOf.value(code), 16)
                                                     .toUpper()
                                                     .rightJustified(4, '0');
                    // The replacement is again four digits, so `end`, the offsets of the later
                    // tokens and the later lines stay valid.
                    pdf.replace(from + lineStart + token.capturedStart(1), 4, ideograph);
                }
            }
            // The added 1 is the newline that split removed.
            lineStart += line.size() + 1;
        }
        from = end;
    }
    return pdf;
}
