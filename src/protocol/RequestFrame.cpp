#include "protocol/RequestFrame.h"

#include "protocol/GbkText.h"
#include "protocol/RequestDigest.h"

#include <QStringView>

namespace {

// True when the field, between two separators, would change where the body splits: the
// separator inside it, or a fragment at one end that forms one with its neighbour. The
// separator overlaps itself only in its "#", so "<>#..." after a separator and "...#<>"
// before one are the fragments that do ("<>" alone is both).
bool breaksSplit(const QString& field)
{
    return field.contains(RequestFrame::separator()) || field.startsWith(QLatin1String("<>#")) ||
           field.endsWith(QLatin1String("#<>")) || field == QLatin1String("<>");
}

bool holdsControlCharacter(const QString& field)
{
    for (QChar c : field) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

// The first character that does not come back from code page 936 as it went in; empty
// when every one does.
QString outsideCodePage(const QString& field)
{
    bool ascii = true;
    for (QChar c : field)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii || GbkText::decode(GbkText::encode(field)) == field)
        return {};
    for (qsizetype i = 0; i < field.size();) {
        const qsizetype length = field.at(i).isHighSurrogate() && i + 1 < field.size() &&
                                         field.at(i + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        const QString character = field.mid(i, length);
        if (GbkText::decode(GbkText::encode(character)) != character)
            return character;
        i += length;
    }
    // Each character passes alone: the whole does not round-trip for another reason.
    return field;
}

} // namespace

QString RequestFrame::withoutDigest(const QStringList& fields)
{
    QString body = tag();
    for (const QString& field : fields) {
        body += separator();
        body += field;
    }
    return body;
}

QString RequestFrame::build(const QStringList& fields)
{
    const QString body = withoutDigest(fields);
    return body + separator() + RequestDigest::compute(body);
}

RequestFrame::Obstacle RequestFrame::obstacle(const QStringList& fields)
{
    Obstacle found;
    for (const QString& field : fields) {
        if (holdsControlCharacter(field)) {
            found.kind = Obstacle::Kind::ControlCharacter;
            return found;
        }
        if (const QString character = outsideCodePage(field); !character.isEmpty()) {
            found.kind = Obstacle::Kind::NotInCodePage;
            found.character = character;
            return found;
        }
        if (breaksSplit(field)) {
            found.kind = Obstacle::Kind::Separator;
            return found;
        }
    }
    return found;
}

QString RequestFrame::Obstacle::message() const
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Separator:
        return QStringLiteral("输入内容不能包含“#<>#”,开头和结尾也不能是它的片段(如“<>#”“#<>”)");
    case Kind::ControlCharacter:
        return QStringLiteral("输入内容不能包含换行符、制表符等控制字符,请删除后重试");
    case Kind::NotInCodePage: {
        QStringList codes;
        for (const char32_t code : character.toUcs4())
            codes << QStringLiteral("U+%1").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("输入内容中的字符“%1”(%2)无法发送,请删除或替换后重试")
            .arg(character, codes.join(QLatin1Char(' ')));
    }
    }
    return {};
}
