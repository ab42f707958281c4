#include "session/LogoutExchange.h"

#include "protocol/ServiceClient.h"

QCoro::Task<LogoutOutcome> LogoutExchange::run(ServiceClient& client, QString account, QString password)
{
    const QStringList fields{account, password};
    const ServiceReply reply = co_await client.Call(QStringLiteral("zx.php"), fields);
    co_return judge(reply);
}

LogoutOutcome LogoutExchange::judge(const ServiceReply& reply)
{
    LogoutOutcome outcome;
    outcome.text = reply.text;
    using Kind = LogoutOutcome::Kind;
    if (reply.refused)
        outcome.kind = Kind::Refused;
    else if (reply.empty())
        outcome.kind = Kind::NetworkFailure;
    else if (reply.text == QStringLiteral("成功"))
        outcome.kind = Kind::Success;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
