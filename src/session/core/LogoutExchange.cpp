/*
 * Builds the logout request from account and password; replies the shared check leaves unsettled
 * count as success only when exactly "成功".
 */
#include "session/core/LogoutExchange.h"

QStringList LogoutExchange::requestFields(const QString& account, const QString& password)
{
    return {account, password};
}

LogoutOutcome LogoutExchange::judge(const ServiceReply& reply)
{
    LogoutOutcome outcome;
    using Kind = LogoutOutcome::Kind;
    if (settleSharedReply(reply, outcome))
        return outcome;
    if (reply.text == QStringLiteral("成功"))
        outcome.kind = Kind::Success;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
