/*
 * Builds the request fields of a recharge order and reads the service's answer to it.
 * requestFields puts seven fixed fields first, then as many order details as the kind's table row
 * asks for. judge lets the shared settlement decide first, and only then reads field 1 of the
 * reply as the status.
 */
#include "recharge/core/RechargeOrderExchange.h"

#include "payment/core/PendingOrder.h"
#include "recharge/core/RechargeKinds.h"

QStringList RechargeOrderExchange::requestFields(const QString& userName,
                                                 const QString& loginPassword,
                                                 const QString& payPassword,
                                                 const PendingOrder& order)
{
    QStringList fields{userName,     loginPassword,      payPassword,      order.kind,
                       order.target, order.denomination, order.priceText()};
    // As many details as the kind sends; an unknown kind sends both.
    const RechargeKind* kind = RechargeKinds::ofBusiness(order.kind);
    // Example: a kind whose row has orderDetails 1 sends 8 fields, the seven plus detail 1. A
    // business kind the table does not know sends all 9.
    const int details = kind ? kind->orderDetails : 2;
    if (details >= 1)
        fields.append(order.detail1);
    if (details >= 2)
        fields.append(order.detail2);
    return fields;
}

RechargeOrderOutcome RechargeOrderExchange::judge(const ServiceReply& reply)
{
    using Kind = RechargeOrderOutcome::Kind;
    RechargeOrderOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    const ReplyFields fields(reply.text);
    const QString status = fields.text(1);
    // A "成功" that lacks field 3 is not a success, because both balances must be read. It falls
    // through to Other.
    if (status == QStringLiteral("成功") && fields.has(3)) {
        outcome.kind = Kind::Success;
        outcome.creditBalance = fields.decimal(2);
        outcome.frozenCredit = fields.decimal(3);
    } else if (status == QStringLiteral("错误")) {
        outcome.kind = Kind::Error;
        outcome.errorCode = fields.text(2);
    } else if (status == QStringLiteral("失败")) {
        outcome.kind = Kind::WrongPayPassword;
    } else {
        outcome.kind = Kind::Other;
    }
    return outcome;
}
