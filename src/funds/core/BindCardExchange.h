#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// bdyhk.php: account, login password, card number, bank name, remark.
struct BindCardOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Bound,          // the whole reply "成功"
        Rejected        // anything else: the service's message
    };
    Kind kind = Kind::NetworkFailure;
};

class BindCardExchange : public ServiceExchange<BindCardExchange, BindCardOutcome>
{
public:
    static QString script() { return QStringLiteral("bdyhk.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& cardNumber, const QString& bankName,
                                     const QString& remark);
    static BindCardOutcome judge(const ServiceReply& reply);
};
