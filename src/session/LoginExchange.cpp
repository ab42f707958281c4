/*
 * Sends a login to denglu.php and classifies the reply: run awaits the call with four fields and
 * passes the reply to judge.
 */
#include "session/LoginExchange.h"

#include "protocol/ServiceClient.h"

QCoro::Task<LoginOutcome> LoginExchange::run(ServiceClient& client, QString account,
                                             QString password, QString clientVersion)
{
    // (GCC 12 does not take a braced list inside a co_await expression.)
    const QStringList fields{account, password, clientVersion, QStringLiteral("PC")};
    const ServiceReply reply = co_await client.call(QStringLiteral("denglu.php"), fields);
    co_return judge(reply);
}

LoginOutcome LoginExchange::judge(const ServiceReply& reply)
{
    LoginOutcome outcome;
    using Kind = LoginOutcome::Kind;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // The exact texts are tested before the 登录成功 search. Example: a 登录成功 reply of 30 fields is
    // below ReplyFieldCount and becomes WrongPassword, so a cut-short reply never counts as a
    // login.
    if (reply.text == QStringLiteral("版本不正确"))
        outcome.kind = Kind::WrongVersion;
    else if (reply.text == QStringLiteral("登录失败"))
        outcome.kind = Kind::WrongPassword;
    else if (reply.text.contains(QStringLiteral("登录成功"))) {
        outcome.fields = ReplyFields(reply.text);
        outcome.kind =
            outcome.fields.count() >= ReplyFieldCount ? Kind::Success : Kind::WrongPassword;
    } else
        outcome.kind = Kind::Other;
    return outcome;
}
