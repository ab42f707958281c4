/*
 * Registers the price lookup and the recharge order. Their field counts depend on the kind field
 * and come from PriceTable's kind rows. lookUpPrice answers with the row's quote. placeOrder
 * quotes again on the server side, requires the client's price to match, applies the demo triggers
 * keyed on the number's ending, stores the order through RechargeOrderStore, and replies with the
 * new credit and frozen balances. The third outcome value is a short note of the kind and the
 * result.
 */
#include "scripts/RechargeScripts.h"

#include "scripts/ScriptRegistry.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeOrderStore.h"

#include "protocol/RequestFrame.h"

#include <QHash>

namespace {

using Quote = PriceTable::Quote;

// 成功 followed by the quoted price in Cents::plain form.
QString successWithPrice(const Quote& quote)
{
    return ScriptOutcome::joined({QStringLiteral("成功"), Cents::plain(quote.cents)});
}

QString errorWithCode(const QString& code)
{
    return ScriptOutcome::joined({QStringLiteral("错误"), code});
}

} // namespace

RechargeScripts::RechargeScripts(DemoDatabase* database) : m_database(database) {}

void RechargeScripts::registerInto(ScriptRegistry& registry)
{
    // The kinds and their field counts come from the kind table.
    QHash<QString, int> lookups;
    QHash<QString, int> orders;
    // Each row maps its lookup name to lookupFields and its business name to orderFields; a
    // repeated name keeps the later row, since QHash::insert replaces.
    for (const PriceTable::Kind& kind : PriceTable::kinds()) {
        lookups.insert(kind.lookup, kind.lookupFields);
        orders.insert(kind.business, kind.orderFields);
    }
    // No fixed .fields: the registry takes the count from lookups by the kind in field 2.
    registry.add({.name = QStringLiteral("chaxunjinhuojia.php"),
                  .loggedIn = true,
                  .kindField = 2,
                  .kinds = lookups,
                  .unknownKind = QStringLiteral("查询类型无法识别"),
                  .run = [](const ScriptCall& c) { return lookUpPrice(c); }});
    registry.add({.name = QStringLiteral("chongzhijiekou.php"),
                  .loggedIn = true,
                  .payPasswordField = 2,
                  .kindField = 3,
                  .kinds = orders,
                  .unknownKind = QStringLiteral("充值业务类型无法识别"),
                  .run = [this](const ScriptCall& c) { return placeOrder(c); }});
}

// Only mobile orders have triggers. For example, target 13800004040 gives Refused. The suffixes
// differ, so a number matches at most one of them.
RechargeScripts::OrderTrigger RechargeScripts::trigger(const QString& business,
                                                       const QString& target)
{
    if (business != QStringLiteral("话费充值") && business != QStringLiteral("流量充值"))
        return OrderTrigger::None;
    if (target.endsWith(QStringLiteral("4040")))
        return OrderTrigger::Refused;
    if (target.endsWith(QStringLiteral("7777")))
        return OrderTrigger::SlowReply;
    if (target.endsWith(QStringLiteral("5555")))
        return OrderTrigger::LostReply;
    return OrderTrigger::None;
}

// A 固话充值 with line type 宽带 uses the row's second record type, when the row has two. A business
// with no row, or with an empty list, is listed under its own name.
QString RechargeScripts::recordType(const QString& business, const QString& lineType)
{
    const PriceTable::Kind* kind = PriceTable::ofBusiness(business);
    if (!kind || kind->recordTypes.isEmpty())
        return business;
    if (lineType == QStringLiteral("宽带") && kind->recordTypes.size() > 1)
        return kind->recordTypes.at(1);
    return kind->recordTypes.first();
}

// Fields: account, login password, kind, then per kind
//   话费: number, face value        流量: carrier, size
//   腾讯系列: product code, count   加油卡: company, amount
//   固话: carrier, face value, number
ScriptOutcome RechargeScripts::lookUpPrice(const ScriptCall& call)
{
    const QString name = call.name();
    const QString kind = call.fields.value(2);
    // The registry answers a kind the table does not have before this runs.
    const PriceTable::Kind* row = PriceTable::ofLookup(kind);
    const Quote quote = row ? row->lookupQuote(call.fields) : Quote{};
    QString reply;
    // Branch order: priced, then bad count, then 错误 with the quote's code when the row has no
    // refusal text of its own, else that refusal text.
    if (quote.priced())
        reply = successWithPrice(quote);
    else if (quote.kind == Quote::Kind::BadCount)
        reply = QStringLiteral("充值数量不在可售范围内");
    else if (!row || row->refusal.isEmpty())
        reply = errorWithCode(quote.code);
    else
        reply = row->refusal;
    // The separator is replaced with spaces so the note reads as plain words after the kind.
    return {reply, name,
            kind + QLatin1Char(' ') +
                QString(reply).replace(RequestFrame::separator(), QStringLiteral(" "))};
}

PriceTable::Quote RechargeScripts::quoteForOrder(const QString& business, const QStringList& f)
{
    const PriceTable::Kind* row = PriceTable::ofBusiness(business);
    return row ? row->orderQuote(f) : Quote{};
}

// Fields: account, login password, pay password, kind, target, denomination, price,
// [detail1], [detail2] -- 7 fields for 话费充值, 8 for 流量充值, 9 for the others.
ScriptOutcome RechargeScripts::placeOrder(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString business = call.fields.at(3);
    // A blank or whitespace-only target is refused before any pricing.
    if (call.fields.at(4).trimmed().isEmpty())
        return {QStringLiteral("充值号码不能为空"), name, business};

    const Quote quote = quoteForOrder(business, call.fields);
    if (!quote.priced())
        return {errorWithCode(quote.code), name, business + QStringLiteral(" 错误 ") + quote.code};
    // The client's price in field 6 must equal the server's quote in cents, or the order is
    // refused.
    if (Cents::parse(call.fields.at(6)) != quote.cents)
        return {errorWithCode(QString::fromLatin1(PriceTable::PriceMismatchCode)), name,
                business + QStringLiteral(" 价格不符")};
    // A refused number is answered before the store is called, so no order is placed.
    const OrderTrigger trigger = RechargeScripts::trigger(business, call.fields.at(4));
    if (trigger == OrderTrigger::Refused)
        return {errorWithCode(QString::fromLatin1(RefusedNumberCode)), name,
                business + QStringLiteral(" 错误 ") + QString::fromLatin1(RefusedNumberCode)};

    RechargeOrder order;
    order.account = name;
    order.business = business;
    // field 8 is the line type; value() yields an empty string for the shorter 话费 and 流量 field
    // lists, so those get the first record type.
    order.recordType = recordType(business, call.fields.value(8));
    order.target = call.fields.at(4);
    order.denomination = call.fields.at(5);
    order.price = quote.cents;
    order.detail1 = call.fields.value(7);
    order.detail2 = call.fields.value(8);

    AccountRecord after;
    // On Done, after holds the account's balances as they stand after the order.
    switch (RechargeOrderStore(m_database).place(order, &after)) {
    case RechargeOrderStore::Result::Done: {
        ScriptOutcome accepted{
            ScriptOutcome::joined(
                {QStringLiteral("成功"), Cents::text(after.credit), Cents::text(after.frozen)}),
            name, business + QStringLiteral(" 成功 ") + order.id};
        // Slow and lost orders are stored like any other; only the reply is delayed or dropped.
        if (trigger == OrderTrigger::SlowReply) {
            accepted.holdFor = SlowReplyDelay;
            accepted.note += QStringLiteral(" 延迟答复");
        } else if (trigger == OrderTrigger::LostReply) {
            accepted.lost = true;
            accepted.note += QStringLiteral(" 答复丢失");
        }
        return accepted;
    }
    case RechargeOrderStore::Result::BalanceTooLow:
        return {creditTooLowReply(), name, business + QStringLiteral(" 信用点不足")};
    case RechargeOrderStore::Result::UnknownAccount:
        return {ScriptRegistry::badCredentialsReply(), name, {}};
    default: // a failed transaction
        break;
    }
    // Reached for any other store result, including a failed transaction.
    return {QStringLiteral("订单暂时无法受理，请稍后再试"), name,
            business + QStringLiteral(" 存储失败")};
}
