/*
 * Builds the xgmm.php request from the account, current and new login password, and classifies the
 * reply: settleSharedReply settles its own cases first, and only then is the reply text read.
 */
#include "usercentre/core/ChangeLoginPasswordExchange.h"

QStringList ChangeLoginPasswordExchange::requestFields(const QString& userName,
                                                       const QString& currentPassword,
                                                       const QString& newPassword)
{
    return {userName, currentPassword, newPassword};
}

ChangeLoginPasswordOutcome ChangeLoginPasswordExchange::judge(const ServiceReply& reply)
{
    ChangeLoginPasswordOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // Exact match only, so a reply that merely contains 成功 is Other and is shown as it came.
    outcome.kind = reply.text == QStringLiteral("成功") ? ChangeLoginPasswordOutcome::Kind::Changed
                                                        : ChangeLoginPasswordOutcome::Kind::Other;
    return outcome;
}
