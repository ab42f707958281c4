/*
 * Sends the account and password to the logout script, then turns the reply into an outcome:
 * shared replies are settled first, and after that only the exact text 成功 counts as success.
 */
#include "session/LogoutExchange.h"

#include "protocol/ServiceClient.h"

QCoro::Task<LogoutOutcome> LogoutExchange::run(ServiceClient& client, QString account,
                                               QString password)
{
    const QStringList fields{account, password};
    const ServiceReply reply = co_await client.call(QStringLiteral("zx.php"), fields);
    co_return judge(reply);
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
