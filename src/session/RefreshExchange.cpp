#include "session/RefreshExchange.h"

#include "protocol/ServiceClient.h"

QCoro::Task<RefreshOutcome> RefreshExchange::run(ServiceClient& client, QString account,
                                                 QString password)
{
    const QStringList fields{account, password};
    const ServiceReply reply = co_await client.call(QStringLiteral("shuaxin.php"), fields);
    co_return judge(reply, account);
}

RefreshOutcome RefreshExchange::judge(const ServiceReply& reply, const QString& account)
{
    RefreshOutcome outcome;
    using Kind = RefreshOutcome::Kind;
    if (settleSharedReply(reply, outcome))
        return outcome;
    if (!reply.text.contains(QStringLiteral("刷新成功"))) {
        outcome.kind = Kind::Ignored;
    } else {
        outcome.fields = ReplyFields(reply.text);
        // A reply that names another account is never read, however short it is; one
        // that names ours but stops early is treated like any reply we do not know.
        if (outcome.fields.has(2) && outcome.fields.text(2) != account)
            outcome.kind = Kind::OtherAccount;
        else if (outcome.fields.count() < ReplyFieldCount)
            outcome.kind = Kind::Ignored;
        else
            outcome.kind = Kind::Success;
    }
    return outcome;
}
