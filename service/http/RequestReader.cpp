/*
 * Turns a posted body into the fields of a request frame and a status. The body is decoded from
 * GBK and split on the frame separator, and the first part must equal the frame tag. For a
 * digested frame the last part is the digest: it must be 32 lowercase hex digits and equal
 * RequestDigest::compute over RequestFrame::withoutDigest of the fields in between. m_status
 * starts as Malformed, so every early return leaves the frame refused with no fields.
 */
#include "http/RequestReader.h"

#include "protocol/GbkText.h"
#include "protocol/RequestDigest.h"
#include "protocol/RequestFrame.h"

namespace {

bool isLowerHexDigest(const QString& text)
{
    if (text.size() != 32)
        return false;
    for (QChar c : text) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

RequestReader::RequestReader(const QByteArray& body, bool digested)
{
    const QString text = GbkText::decode(body);
    const QStringList parts = text.split(RequestFrame::separator());
    if (!digested) {
        if (parts.size() < 2 || parts.first() != RequestFrame::tag())
            return;
        m_fields = parts.mid(1);
        m_status = Status::Ok;
        return;
    }
    // At least the tag and the digest.
    if (parts.size() < 2 || parts.first() != RequestFrame::tag())
        return;
    // With parts [tag, a, b, d] the digest is d and the fields are [a, b]; with only [tag, d] the
    // field list is empty.
    const QString digest = parts.last();
    const QStringList fields = parts.mid(1, parts.size() - 2);
    if (!isLowerHexDigest(digest)) {
        m_status = Status::Malformed;
        return;
    }
    if (RequestDigest::compute(RequestFrame::withoutDigest(fields)) != digest) {
        m_status = Status::BadDigest;
        return;
    }
    m_fields = fields;
    m_status = Status::Ok;
}

QString RequestReader::field(int number) const
{
    // Field 1 is the first part after the tag; 0, negatives and numbers past count() give an empty
    // string.
    return number >= 1 && number <= m_fields.size() ? m_fields.at(number - 1) : QString();
}

QString RequestReader::refusalReply() const
{
    // Only BadDigest has its own reply; Malformed and Ok both get the malformed text.
    return m_status == Status::BadDigest ? badDigestReply() : malformedReply();
}
