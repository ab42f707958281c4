#pragma once

#include "protocol/ServiceExchange.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// bianminchaxun.php: account, login password, pay password, kind, then the query's own
// fields (ID check: name, ID number; phone check: name, ID number, phone number; bank
// check: holder, ID number, card number; enterprise lookup: name or licence number).
struct VerifyQueryOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,          // a field held the separator; nothing was sent
        NetworkFailure,   // empty reply
        WrongPayPassword, // the whole reply "失败"
        QueryFailed,      // field 1 "查询失败", the error code in field 2; no charge
        IdMatch,          // ID check: "一致", the photo and (normally) the new balance
        IdVerdict,        // ID check: "不一致" or "无此身份证号码", verdict only
        Result,           // phone, bank and enterprise: the result text and the new balance
        Other             // anything else, including a reply too short for its form
    };
    Kind kind = Kind::NetworkFailure;
    QString errorCode;        // QueryFailed
    QString verdict;          // IdMatch, IdVerdict; the result text (or record) of Result
    QByteArray photo;         // IdMatch: the decoded photo bytes; empty when they did not decode
    double creditBalance = 0; // IdMatch, Result: the new balance, when hasBalance
    bool hasBalance = false;  // an IdMatch may come without its balance field
};

class VerifyQueryExchange : public ServiceExchange<VerifyQueryExchange, VerifyQueryOutcome>
{
public:
    // A Base64 photo longer than this (decoded) is not taken.
    static constexpr qsizetype MaxPhotoBytes = 2 * 1024 * 1024;

    static QString script() { return QStringLiteral("bianminchaxun.php"); }

    // queryFields: the captured inputs of the kind, in request order.
    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& payPassword, const QString& kind,
                                     const QStringList& queryFields);
    static VerifyQueryOutcome judge(const QString& kind, const ServiceReply& reply);

    // The photo field as it travels: every backslash, blank and CR LF pair removed, then
    // decoded as standard Base64. Empty when it is not valid Base64 or too large.
    static QByteArray decodePhoto(const QString& field);
};
