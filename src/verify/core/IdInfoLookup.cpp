#include "verify/core/IdInfoLookup.h"

#include "protocol/GbkText.h"
#include "protocol/ServiceExchange.h"

#include <QList>

namespace {

// The value cells: tdc2, a double quote, a greater-than sign.
const QByteArray ValueMarker = QByteArrayLiteral("tdc2\">");

// Length in bytes of the GBK character at pos: two for a lead byte followed by another
// byte, one for any other byte but a line feed (which, as in a regular expression's ".",
// is no character here); 0 at the end or at a line feed.
qsizetype characterAt(const QByteArray& page, qsizetype pos)
{
    if (pos >= page.size())
        return 0;
    const auto byte = static_cast<unsigned char>(page.at(pos));
    if (byte >= 0x81 && byte <= 0xFE && pos + 1 < page.size())
        return 2;
    return byte == '\n' ? 0 : 1;
}

qsizetype digitsAt(const QByteArray& page, qsizetype pos)
{
    qsizetype end = pos;
    while (end < page.size() && page.at(end) >= '0' && page.at(end) <= '9')
        ++end;
    return end - pos;
}

// The marker followed by digits, a character, digits, a character, digits, a character:
// the length of the whole match, 0 when there is none at pos.
qsizetype birthDateMatch(const QByteArray& page, qsizetype pos)
{
    qsizetype at = pos + ValueMarker.size();
    for (int part = 0; part < 3; ++part) {
        const qsizetype digits = digitsAt(page, at);
        if (digits == 0)
            return 0;
        at += digits;
        const qsizetype character = characterAt(page, at);
        if (character == 0)
            return 0;
        at += character;
    }
    return at - pos;
}

// The bytes without a lead byte left dangling at their end.
QByteArray wholeCharacters(const QByteArray& bytes)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes.at(pos));
        const qsizetype size = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        if (pos + size > bytes.size())
            break;
        pos += size;
    }
    return bytes.left(pos);
}

} // namespace

QString IdInfoLookup::queryUrl(const QString& origin, const QString& idNumber)
{
    return origin + QStringLiteral("/idsearch/index.asp?action=idcard&userid=") +
           QString::fromLatin1(GbkText::encode(idNumber).toPercentEncoding()) +
           QStringLiteral("&B1=%B2%E9+%D1%AF");
}

bool IdInfoLookup::hasLookupLength(const QString& idNumber)
{
    const qsizetype length = GbkText::byteLength(idNumber);
    return length == 15 || length == 18;
}

IdBasicInfo IdInfoLookup::scrape(const QByteArray& page)
{
    IdBasicInfo info;
    QList<qsizetype> values; // positions of the markers followed by a character
    for (qsizetype pos = page.indexOf(ValueMarker); pos >= 0;
         pos = page.indexOf(ValueMarker, pos + 1)) {
        if (characterAt(page, pos + ValueMarker.size()) > 0)
            values.append(pos);
    }
    info.matches = int(values.size());
    if (!info.found())
        return info;

    const qsizetype first = values.first() + ValueMarker.size();
    info.gender = GbkText::decode(page.mid(first, characterAt(page, first)));

    for (qsizetype pos : values) {
        const qsizetype length = birthDateMatch(page, pos);
        if (length == 0)
            continue;
        QByteArray date = page.mid(pos + ValueMarker.size(), length - ValueMarker.size());
        // Drop the final character (日).
        qsizetype last = 0;
        for (qsizetype at = 0; at < date.size(); at += qMax<qsizetype>(1, characterAt(date, at)))
            last = at;
        info.birthDate = GbkText::decode(date.left(last));
        break;
    }

    const QByteArray placeMarker =
        GbkText::encode(QStringLiteral("发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">"));
    const qsizetype place = page.indexOf(placeMarker);
    if (place >= 0) {
        QByteArray text = page.mid(place + placeMarker.size(), 50);
        const qsizetype tag = text.indexOf('<');
        if (tag >= 0)
            text.truncate(tag);
        info.issuingPlace = GbkText::decode(wholeCharacters(text));
    }
    return info;
}

IdInfoOutcome IdInfoLookup::judge(const ServiceReply& reply)
{
    IdInfoOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = IdInfoOutcome::Kind::Answered;
    outcome.info = scrape(reply.bytes);
    return outcome;
}

QCoro::Task<IdInfoOutcome> IdInfoLookup::run(ServiceClient& client, QString origin,
                                             QString idNumber)
{
    co_return judge(co_await client.getFile(QStringLiteral("idsearch/index.asp"),
                                            queryUrl(origin, idNumber),
                                            ServiceClient::Scope::Account));
}
