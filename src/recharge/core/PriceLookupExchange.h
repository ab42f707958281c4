#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

struct RechargeState;

// chaxunjinhuojia.php: account, login password, the page's lookup keyword, then two
// fields of the page's choice (the landline page adds its number).
struct PriceLookupOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Priced,         // field 1 "成功", the price in field 2
        Error,          // mobile credit: field 1 "错误", the error code in field 2
        NoFaceValue,    // mobile data and fuel card: field 1 "无面值"
        NoStock,        // Tencent: field 1 "无库存"; landline: the whole reply "无库存"
        Other           // anything else: nothing changes
    };
    Kind kind = Kind::NetworkFailure;
    QString price;     // field 2 of a priced reply
    QString errorCode; // field 2 of an "错误" reply
};

class PriceLookupExchange : public ServiceExchange<PriceLookupExchange, PriceLookupOutcome>
{
public:
    static QString script() { return QStringLiteral("chaxunjinhuojia.php"); }

    // The request fields of a page, from its choices as the kind's row reads them.
    // numberText is the page's number field as typed (pages 1 and 5 send it).
    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const RechargeState& state, int page,
                                     const QString& numberText);
    // The request fields of a page whose choices give the fields after the keyword.
    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     int page, const QStringList& choiceFields);
    static PriceLookupOutcome judge(int page, const ServiceReply& reply);
};
