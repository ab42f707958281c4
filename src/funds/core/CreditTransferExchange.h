#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// zhuanru.php (cash into credit points) and zhuanchu.php (credit points into cash):
// account, login password, the normalised amount.
struct CreditTransferOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Transferred,    // "成功" with the new cash balance and the new credit balance
        Rejected        // anything else, a "成功" short of its fields included: shown as it is
    };
    Kind kind = Kind::NetworkFailure;
    double fundsBalance = 0;
    double creditBalance = 0;
};

class CreditTransferExchange : public ServiceExchange<CreditTransferExchange, CreditTransferOutcome>
{
public:
    // The direction picks the script.
    static QString script(bool toCredit)
    {
        return toCredit ? QStringLiteral("zhuanru.php") : QStringLiteral("zhuanchu.php");
    }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& amountText);
    static CreditTransferOutcome judge(const ServiceReply& reply);
};
