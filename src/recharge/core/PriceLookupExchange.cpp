/*
 * Builds the fields of a price query and reads its reply. The first requestFields asks the page's
 * kind row for its choice fields from RechargeState and the typed number. The second requestFields
 * puts the account, login password and lookup keyword in front of those fields. judge maps the
 * reply to a PriceLookupOutcome, using the page's row to recognise its refusal.
 */
#include "recharge/core/PriceLookupExchange.h"

#include "protocol/ReplyFields.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"

QStringList PriceLookupExchange::requestFields(const QString& userName,
                                               const QString& loginPassword,
                                               const RechargeState& state, int page,
                                               const QString& numberText)
{
    const RechargeKind* kind = RechargeKinds::ofPage(page);
    // A page whose row has no priceFields sends only the three leading fields. A page with no row
    // at all also sends an empty keyword.
    const QStringList choices =
        kind && kind->priceFields ? kind->priceFields(state, numberText) : QStringList();
    return requestFields(userName, loginPassword, page, choices);
}

QStringList PriceLookupExchange::requestFields(const QString& userName,
                                               const QString& loginPassword, int page,
                                               const QStringList& choiceFields)
{
    return QStringList{userName, loginPassword, RechargeKinds::priceLookupKind(page)} +
           choiceFields;
}

PriceLookupOutcome PriceLookupExchange::judge(int page, const ServiceReply& reply)
{
    using Kind = PriceLookupOutcome::Kind;
    PriceLookupOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    const ReplyFields fields(reply.text);
    const QString status = fields.text(1);
    outcome.kind = Kind::Other;
    if (status == QStringLiteral("成功")) {
        // A success without its price is not one: the page keeps what it had.
        if (fields.has(2)) {
            outcome.kind = Kind::Priced;
            outcome.price = fields.text(2);
        }
        return outcome;
    }
    // Each kind has its own refusal: a first field, or the whole reply.
    const RechargeKind* kind = RechargeKinds::ofPage(page);
    if (!kind)
        return outcome;
    const RechargeKind::PriceRefusal& refusal = kind->priceRefusal;
    // For example, the Tencent row refuses when field 1 is "无库存", while the landline row refuses
    // only when the whole reply is exactly "无库存". A reply matching neither stays Other, and so
    // does any refusal on a page with no row.
    if ((refusal.wholeReply ? reply.text : status) == refusal.status) {
        outcome.kind = refusal.kind;
        // Only an Error refusal carries field 2 as its error code; other refusals leave errorCode
        // empty.
        if (refusal.kind == Kind::Error)
            outcome.errorCode = fields.text(2);
    }
    return outcome;
}
