#include "session/core/RefreshExchange.h"

QStringList RefreshExchange::requestFields(const QString& account, const QString& password)
{
    return {account, password};
}

RefreshOutcome RefreshExchange::judge(const QString& account, const ServiceReply& reply)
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
