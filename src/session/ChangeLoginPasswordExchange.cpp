/*
 * Sends the account, current and new password to the script the class names, then turns the reply
 * into an outcome; run awaits the call and hands the reply to judge.
 */
#include "session/ChangeLoginPasswordExchange.h"

#include "protocol/ServiceClient.h"

QStringList ChangeLoginPasswordExchange::requestFields(const QString& userName,
                                                       const QString& currentPassword,
                                                       const QString& newPassword)
{
    return {userName, currentPassword, newPassword};
}

QCoro::Task<ChangeLoginPasswordOutcome> ChangeLoginPasswordExchange::run(ServiceClient& client,
                                                                         QStringList fields)
{
    const ServiceReply reply = co_await client.call(script(), fields);
    co_return judge(reply);
}

ChangeLoginPasswordOutcome ChangeLoginPasswordExchange::judge(const ServiceReply& reply)
{
    ChangeLoginPasswordOutcome outcome;
    // settleSharedReply fills the outcome for the replies every exchange treats alike, and returns
    // true when it has.
    if (settleSharedReply(reply, outcome))
        return outcome;
    // Only the exact text 成功 counts as changed; any other text, even with 成功 inside it, is Other.
    outcome.kind = reply.text == QStringLiteral("成功") ? ChangeLoginPasswordOutcome::Kind::Changed
                                                        : ChangeLoginPasswordOutcome::Kind::Other;
    return outcome;
}
