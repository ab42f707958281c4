#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// xgzfmm.php: account, login password, current pay password, new pay password.
struct ChangePayPasswordOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Changed,        // exactly "成功"
        WrongCurrent,   // exactly "失败": the current pay password did not match
        Other           // anything else, shown as it is
    };
    Kind kind = Kind::NetworkFailure;
};

class ChangePayPasswordExchange
    : public ServiceExchange<ChangePayPasswordExchange, ChangePayPasswordOutcome>
{
public:
    static QString script() { return QStringLiteral("xgzfmm.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& currentPayPassword,
                                     const QString& newPayPassword);
    static ChangePayPasswordOutcome judge(const ServiceReply& reply);
};
