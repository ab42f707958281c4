#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads a posted request frame: GBK body -> tag, fields and digest, and checks the digest
// with the client's own rule. Refused frames are answered with texts that contain none of
// the status keywords the client looks for, so no exchange can mistake them for a known
// form.
class RequestReader
{
public:
    enum class Status
    {
        Ok,
        Malformed,
        BadDigest
    };

    // digested false: the frame ends with its last field (no digest to check).
    explicit RequestReader(const QByteArray& body, bool digested = true);

    Status status() const { return m_status; }
    bool ok() const { return m_status == Status::Ok; }
    // The fields after the tag, without the digest.
    const QStringList& fields() const { return m_fields; }
    // 1-based, empty when the field is missing.
    QString field(int number) const;
    qsizetype count() const { return m_fields.size(); }

    // The reply for a refused frame.
    QString refusalReply() const;

    static QString malformedReply() { return QStringLiteral("请求格式无法识别"); }
    static QString badDigestReply() { return QStringLiteral("签名校验未通过"); }

private:
    Status m_status = Status::Malformed;
    QStringList m_fields;
};
