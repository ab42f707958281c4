/*
 * Requests an upgrade to a target level from shengji.php and accepts only the exact reply 成功.
 */
#include "usercentre/core/UpgradeExchange.h"

QStringList UpgradeExchange::requestFields(const QString& userName, const QString& loginPassword,
                                           const QString& target)
{
    // The literal 升级 sits third, before the target level.
    return {userName, loginPassword, QStringLiteral("升级"), target};
}

UpgradeOutcome UpgradeExchange::judge(const ServiceReply& reply)
{
    using Kind = UpgradeOutcome::Kind;
    UpgradeOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = reply.text == QStringLiteral("成功") ? Kind::Upgraded : Kind::Other;
    return outcome;
}
