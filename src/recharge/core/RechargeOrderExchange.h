#pragma once

#include "protocol/ServiceExchange.h"

#include "protocol/ReplyFields.h"

#include <QString>
#include <QStringList>

struct PendingOrder;

// chongzhijiekou.php: account, login password, pay password, kind, target, denomination,
// price, then the carrier of a data order, or detail 1 and detail 2 of the other kinds.
struct RechargeOrderOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,          // a field held the separator; nothing was sent
        NetworkFailure,   // empty reply
        Success,          // field 1 "成功" with the new balances in fields 2 and 3
        Error,            // field 1 "错误": field 2 is the service's error code
        WrongPayPassword, // field 1 "失败"
        Other // anything else (a "成功" without both balances included), shown as it is
    };
    Kind kind = Kind::NetworkFailure;
    QString errorCode;
    double creditBalance = 0;
    double frozenCredit = 0;
};

class RechargeOrderExchange : public ServiceExchange<RechargeOrderExchange, RechargeOrderOutcome>
{
public:
    static QString script() { return QStringLiteral("chongzhijiekou.php"); }

    // The request fields of a recharge order: 7 for mobile credit, 8 for mobile data,
    // 9 for the other kinds.
    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& payPassword, const PendingOrder& order);
    static RechargeOrderOutcome judge(const ServiceReply& reply);
};
