#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// xgmm.php: account, current login password, new login password.
struct ChangeLoginPasswordOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Changed,        // exactly "成功"
        Other           // anything else, shown as it is
    };
    Kind kind = Kind::NetworkFailure;
};

class ChangeLoginPasswordExchange
    : public ServiceExchange<ChangeLoginPasswordExchange, ChangeLoginPasswordOutcome>
{
public:
    static QString script() { return QStringLiteral("xgmm.php"); }

    static QStringList requestFields(const QString& userName, const QString& currentPassword,
                                     const QString& newPassword);
    static ChangeLoginPasswordOutcome judge(const ServiceReply& reply);
};
