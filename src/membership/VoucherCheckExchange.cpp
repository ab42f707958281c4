/*
 * Sends a voucher check as account, login password and code, and classifies the reply. After the
 * shared cases, only the exact texts "成功" and "失败" map to Verified and NotFound; any other text is
 * Other.
 */
#include "membership/VoucherCheckExchange.h"

#include "protocol/ServiceClient.h"

QStringList VoucherCheckExchange::requestFields(const QString& userName,
                                                const QString& loginPassword, const QString& code)
{
    return {userName, loginPassword, code};
}

QCoro::Task<VoucherCheckOutcome> VoucherCheckExchange::run(ServiceClient& client,
                                                           QStringList fields)
{
    // Because fields is taken by value, the coroutine frame keeps its own list across the
    // suspension.
    const ServiceReply reply = co_await client.call(script(), fields);
    co_return judge(reply);
}

VoucherCheckOutcome VoucherCheckExchange::judge(const ServiceReply& reply)
{
    using Kind = VoucherCheckOutcome::Kind;
    VoucherCheckOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    if (reply.text == QStringLiteral("成功"))
        outcome.kind = Kind::Verified;
    else if (reply.text == QStringLiteral("失败"))
        outcome.kind = Kind::NotFound;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
