#include "funds/core/TopUpExchange.h"

#include "protocol/ReplyFields.h"
#include "protocol/WebAddress.h"

bool TopUpExchange::showsQrCode(const QString& method)
{
    return method == weixin() || method == qq();
}

QStringList TopUpExchange::requestFields(const QString& userName, const QString& loginPassword,
                                         const QString& method, const QString& amountText)
{
    return {userName, loginPassword, method, amountText, QStringLiteral("1")};
}

TopUpOutcome TopUpExchange::judge(const QString& method, const ServiceReply& reply)
{
    using Kind = TopUpOutcome::Kind;
    TopUpOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = Kind::Other;
    const ReplyFields fields(reply.text);
    if (reply.text == QStringLiteral("维护")) {
        outcome.kind = Kind::Maintenance;
    } else if (showsQrCode(method)) {
        // Only a payment link becomes a code to pay with; any other text, such as
        // "单笔充值金额不能超过5万元", is the service's refusal and is never drawn as one.
        outcome.kind = WebAddress::isWebAddress(reply.text) ? Kind::QrLink : Kind::ServiceRefusal;
        if (outcome.kind == Kind::QrLink)
            outcome.link = reply.text;
    } else if (fields.count() == 2) {
        outcome.kind = Kind::BrowserLink;
        outcome.link = fields.text(2);
    } else if (fields.count() == 1 && !WebAddress::isWebAddress(reply.text)) {
        // A one-field text where the two fields of a payment page belong: a refusal.
        outcome.kind = Kind::ServiceRefusal;
    }
    return outcome;
}
