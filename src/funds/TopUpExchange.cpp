/*
 * Builds and judges a top-up request. requestFields fixes the field order and ends it with "1".
 * run sends the fields to the service script and passes the reply to judge. judge first settles
 * shared replies, then "维护", then a QR link for weixin or qq, or a two-field reply for kuaijie or
 * zhifubao.
 */
#include "funds/TopUpExchange.h"

#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"

bool TopUpExchange::showsQrCode(const QString& method)
{
    return method == weixin() || method == qq();
}

QStringList TopUpExchange::requestFields(const QString& userName, const QString& loginPassword,
                                         const QString& method, const QString& amountText)
{
    return {userName, loginPassword, method, amountText, QStringLiteral("1")};
}

QCoro::Task<TopUpOutcome> TopUpExchange::run(ServiceClient& client, QString method,
                                             QStringList fields)
{
    const ServiceReply reply = co_await client.call(script(), fields);
    co_return judge(method, reply);
}

TopUpOutcome TopUpExchange::judge(const QString& method, const ServiceReply& reply)
{
    using Kind = TopUpOutcome::Kind;
    TopUpOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = Kind::Other;
    // Maintenance is tested before the method, so it wins for every channel.
    if (reply.text == QStringLiteral("维护")) {
        outcome.kind = Kind::Maintenance;
    } else if (showsQrCode(method)) {
        outcome.kind = Kind::QrLink;
        outcome.link = reply.text;
    } else if (method == kuaijie() || method == zhifubao()) {
        const ReplyFields fields(reply.text);
        // Any other field count leaves the kind as Other.
        if (fields.count() == 2) {
            outcome.kind = Kind::BrowserLink;
            outcome.link = fields.text(2);
        }
    }
    return outcome;
}
