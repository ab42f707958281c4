/*
 * Serves two recharge scripts: a price lookup and order placement. Both take account and login
 * password first, check the field count expected for the requested kind, and price through
 * PriceTable. The order script also checks the pay password, requires the client's price to match
 * the quote, then asks the database to place the order and reports the balances afterwards.
 * Registering pay field 2 lets the server verify that password ahead of time on the worker pool.
 */
#include "RechargeScripts.h"

#include "AccountScripts.h"
#include "Cents.h"
#include "DemoDatabase.h"
#include "ScriptRegistry.h"

#include "protocol/Amount.h"
#include "protocol/RequestFrame.h"

#include <QHash>

namespace {

using Quote = PriceTable::Quote;

QString joined(const QStringList& fields)
{
    return fields.join(RequestFrame::separator());
}

QString successWithPrice(const Quote& quote)
{
    return joined({QStringLiteral("成功"), Cents::plain(quote.cents)});
}

QString errorWithCode(const QString& code)
{
    return joined({QStringLiteral("错误"), code});
}

// Request fields of an order for each business kind.
int orderFieldCount(const QString& business)
{
    // Each count is the four shared fields (account, login password, pay password, business), plus
    // target, denomination and price, plus the details. That gives 7 with no detail, 8 with one, 9
    // with two. An unknown business gives 0.
    static const QHash<QString, int> counts = {{QStringLiteral("话费充值"), 7},
                                               {QStringLiteral("流量充值"), 8},
                                               {QStringLiteral("油卡充值"), 9},
                                               {QStringLiteral("腾讯充值"), 9},
                                               {QStringLiteral("固话充值"), 9}};
    return counts.value(business, 0);
}

} // namespace

RechargeScripts::RechargeScripts(DemoDatabase* database) : m_database(database) {}

void RechargeScripts::registerInto(ScriptRegistry& registry)
{
    registry.add(QStringLiteral("chaxunjinhuojia.php"),
                 [this](const QStringList& f) { return lookUpPrice(f); });
    registry.add(QStringLiteral("chongzhijiekou.php"),
                 [this](const QStringList& f) { return placeOrder(f); });
    registry.setPayPasswordField(QStringLiteral("chongzhijiekou.php"), 2);
}

// 话费充值 is recorded as 手机充值. 固话充值 on a 宽带 line becomes 宽带充值. Every other business keeps its own
// name.
QString RechargeScripts::recordType(const QString& business, const QString& lineType)
{
    if (business == QStringLiteral("话费充值"))
        return QStringLiteral("手机充值");
    if (business == QStringLiteral("固话充值") && lineType == QStringLiteral("宽带"))
        return QStringLiteral("宽带充值");
    return business;
}

// Fields: account, login password, kind, then per kind
//   话费: number, face value        流量: carrier, size
//   腾讯系列: product code, count   加油卡: company, amount
//   固话: carrier, face value, number
ScriptOutcome RechargeScripts::lookUpPrice(const QStringList& fields) const
{
    const QString name = fields.value(0);
    const QString kind = fields.value(2);
    // The name is read with value() before the size check, so even a short request gets its
    // account logged.
    if (fields.size() < 3)
        return {AccountScripts::fieldCountReply(), name, {}};
    if (!m_database->authenticate(name, fields.at(1)))
        return {AccountScripts::badCredentialsReply(), name, {}};

    // Every kind takes account, password, kind and two values (5 fields), except 固话, which adds a
    // number (6). An unknown kind is reported before the count is checked.
    const int expected = kind == QStringLiteral("固话") ? 6 : 5;
    const bool knownKind = kind == QStringLiteral("话费") || kind == QStringLiteral("流量") ||
                           kind == QStringLiteral("腾讯系列") || kind == QStringLiteral("加油卡") ||
                           kind == QStringLiteral("固话");
    if (!knownKind)
        return {QStringLiteral("查询类型无法识别"), name, kind};
    if (fields.size() != expected)
        return {AccountScripts::fieldCountReply(), name, kind};

    const QString a = fields.at(3);
    const QString b = fields.at(4);
    QString reply;
    if (kind == QStringLiteral("话费")) {
        const Quote quote = PriceTable::mobile(b);
        reply = quote.priced() ? successWithPrice(quote) : errorWithCode(quote.code);
    } else if (kind == QStringLiteral("流量")) {
        const Quote quote = PriceTable::data(a, b);
        reply = quote.priced() ? successWithPrice(quote) : QStringLiteral("无面值");
    } else if (kind == QStringLiteral("腾讯系列")) {
        const Quote quote = PriceTable::tencent(a, b);
        if (quote.priced())
            reply = successWithPrice(quote);
        else if (quote.kind == Quote::Kind::BadCount)
            reply = QStringLiteral("充值数量不在可售范围内");
        else
            reply = QStringLiteral("无库存");
    } else if (kind == QStringLiteral("加油卡")) {
        const Quote quote = PriceTable::fuel(a, b);
        reply = quote.priced() ? successWithPrice(quote) : QStringLiteral("无面值");
    } else {
        const Quote quote = PriceTable::landline(a, b);
        reply = quote.priced() ? successWithPrice(quote) : QStringLiteral("无库存");
    }
    // The log note is the kind followed by the reply with separators turned into spaces, for
    // example "话费 成功 9.80".
    return {reply, name,
            kind + QLatin1Char(' ') +
                QString(reply).replace(RequestFrame::separator(), QStringLiteral(" "))};
}

PriceTable::Quote RechargeScripts::quoteForOrder(const QString& business, const QStringList& f)
{
    // The denomination is field 5. Carrier, company or line details come from field 7, but 腾讯
    // reads its product from field 8.
    const QString denomination = f.value(5);
    if (business == QStringLiteral("话费充值"))
        return PriceTable::mobile(denomination);
    if (business == QStringLiteral("流量充值"))
        return PriceTable::data(f.value(7), denomination);
    if (business == QStringLiteral("油卡充值"))
        return PriceTable::fuel(f.value(7), denomination);
    if (business == QStringLiteral("腾讯充值"))
        return PriceTable::tencent(f.value(8), denomination);
    return PriceTable::landline(f.value(7), denomination);
}

// Fields: account, login password, pay password, kind, target, denomination, price,
// [detail1], [detail2] -- 7 fields for 话费充值, 8 for 流量充值, 9 for the others.
ScriptOutcome RechargeScripts::placeOrder(const QStringList& fields) const
{
    const QString name = fields.value(0);
    // At least four fields are needed before the business at index 3 can be read.
    if (fields.size() < 4)
        return {AccountScripts::fieldCountReply(), name, {}};
    if (!m_database->authenticate(name, fields.at(1)))
        return {AccountScripts::badCredentialsReply(), name, {}};

    const QString business = fields.at(3);
    const int expected = orderFieldCount(business);
    if (expected == 0)
        return {QStringLiteral("充值业务类型无法识别"), name, {}};
    if (fields.size() != expected)
        return {AccountScripts::fieldCountReply(), name, business};
    // The pay password is checked only after the login password and field count have passed.
    if (!m_database->checkPayPassword(name, fields.at(2)))
        return {QStringLiteral("失败"), name, business + QStringLiteral(" 支付密码错误")};
    if (fields.at(4).trimmed().isEmpty())
        return {QStringLiteral("充值号码不能为空"), name, business};

    const Quote quote = quoteForOrder(business, fields);
    if (!quote.priced())
        return {errorWithCode(quote.code), name, business + QStringLiteral(" 错误 ") + quote.code};
    // The client's price is converted to cents and must equal the quote exactly. Otherwise the
    // order is refused with the price-mismatch code.
    const double sent = Amount::readDecimal(fields.at(6));
    if (Cents::fromYuan(sent) != quote.cents)
        return {errorWithCode(QString::fromLatin1(PriceTable::PriceMismatchCode)), name,
                business + QStringLiteral(" 价格不符")};

    RechargeOrder order;
    order.account = name;
    order.business = business;
    // Field 8 serves as the line type. Kinds with 7 or 8 fields have no field 8, so value() gives
    // an empty string and their record type is not changed.
    order.recordType = recordType(business, fields.value(8));
    order.target = fields.at(4);
    order.denomination = fields.at(5);
    order.price = quote.cents;
    order.detail1 = fields.value(7);
    order.detail2 = fields.value(8);

    AccountRecord after;
    switch (m_database->placeRechargeOrder(order, &after)) {
    case DemoDatabase::OrderResult::Placed:
        // On success the reply carries the account's credit and frozen amounts as they stand after
        // the order.
        return {
            joined({QStringLiteral("成功"), Cents::text(after.credit), Cents::text(after.frozen)}),
            name, business + QStringLiteral(" 成功 ") + order.id};
    case DemoDatabase::OrderResult::CreditTooLow:
        return {creditTooLowReply(), name, business + QStringLiteral(" 信用点不足")};
    case DemoDatabase::OrderResult::UnknownAccount:
        return {AccountScripts::badCredentialsReply(), name, {}};
    // A storage failure falls through to the retry-later reply below.
    case DemoDatabase::OrderResult::Failed:
        break;
    }
    return {QStringLiteral("订单暂时无法受理，请稍后再试"), name,
            business + QStringLiteral(" 存储失败")};
}
