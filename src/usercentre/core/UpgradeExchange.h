#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// shengji.php: account, login password, "升级", the target level. The whole reply is
// compared with "成功".
struct UpgradeOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Upgraded,       // "成功"
        Other           // any other text, shown as it came
    };
    Kind kind = Kind::NetworkFailure;
};

class UpgradeExchange : public ServiceExchange<UpgradeExchange, UpgradeOutcome>
{
public:
    static QString script() { return QStringLiteral("shengji.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& target);
    static UpgradeOutcome judge(const ServiceReply& reply);
};
