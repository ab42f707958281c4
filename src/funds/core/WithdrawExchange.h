#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// tixian.php: account, login password, pay password, the normalised amount.
struct WithdrawOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,            // a field held the separator; nothing was sent
        NetworkFailure,     // empty reply
        PayPasswordRefused, // the whole reply "失败"
        Withdrawn,          // "成功" with the new balance, withdrawing amount and due time
        Rejected // anything else, a "成功" short of its fields included: shown as it is
    };
    Kind kind = Kind::NetworkFailure;
    double fundsBalance = 0;
    double withdrawingFunds = 0;
    QString dueTime;
};

class WithdrawExchange : public ServiceExchange<WithdrawExchange, WithdrawOutcome>
{
public:
    static QString script() { return QStringLiteral("tixian.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& payPassword, const QString& amountText);
    static WithdrawOutcome judge(const ServiceReply& reply);
};
