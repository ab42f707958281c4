/*
 * Implements the funds scripts on top of a FundsLedger: top-up, withdrawal, card lookup, card
 * binding and transfers between funds and credit. It also serves the outside payment page that
 * completes a top-up. topUp only creates an order and answers a link to paymentPath on the outside
 * origin; the balance changes later, when that page's POST calls confirmPayment. Each script
 * parses its amount in cents with Cents::parse and maps the ledger's Result onto a reply text. Any
 * result not handled explicitly gets the busy reply.
 */
#include "scripts/FundsScripts.h"

#include "data/BankCardCatalog.h"
#include "http/RequestLog.h"
#include "scripts/ScriptRegistry.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"

#include "protocol/RequestFrame.h"

#include <QUrlQuery>

namespace {

using Result = FundsLedger::Result;

// Any other code gives an empty name, which topUp uses to refuse an unknown method.
QString methodName(const QString& code)
{
    if (code == QLatin1String("weixin"))
        return QStringLiteral("微信支付");
    if (code == QLatin1String("qq"))
        return QStringLiteral("QQ钱包支付");
    if (code == QLatin1String("kuaijie"))
        return QStringLiteral("银联无卡快捷支付");
    if (code == QLatin1String("zhifubao"))
        return QStringLiteral("支付宝");
    return {};
}

QString storeFailedReply()
{
    return QStringLiteral("系统繁忙,请稍后再试");
}

QString pendingWithdrawalReply()
{
    return QStringLiteral("为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
                          "请等待您账户中上一提现订单处理完成后再次提交");
}

// A withdrawal is due by the same time on the next working day.
QDateTime withdrawalDue(const QDateTime& now)
{
    QDateTime due = now.addDays(1);
    // dayOfWeek() 6 and 7 are Saturday and Sunday, and only these are skipped. For example, a
    // Friday request gives Saturday, then Sunday, then Monday at the same time.
    while (due.date().dayOfWeek() > 5)
        due = due.addDays(1);
    return due;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

HttpResponse page(const QString& title, const QString& body, int status = 200)
{
    // arg(a, b) fills every %1 with the escaped title, in both the title tag and the heading. The
    // body goes in as given, so callers escape their own values.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>%1</title>"
            "<style>body{font-family:sans-serif;background:#f4f6f9;margin:0}"
            ".card{width:420px;margin:60px auto;background:#fff;border:1px solid #d0d7e2;"
            "border-radius:8px;padding:24px 32px}h1{font-size:22px;color:#0088ff}"
            "td{padding:6px 12px 6px 0}button{background:#0088ff;color:#fff;border:0;"
            "border-radius:4px;font-size:18px;padding:10px 36px;cursor:pointer}"
            ".done{color:#2a8a2a;font-size:18px}</style></head>"
            "<body><div class=\"card\"><h1>%1</h1>%2</div></body></html>")
            .arg(escaped(title), body);
    return HttpResponse::gbkText(html, status);
}

} // namespace

FundsScripts::FundsScripts(DemoDatabase* database, std::function<QString()> outsideOrigin)
    : m_ledger(database), m_outsideOrigin(std::move(outsideOrigin))
{
}

void FundsScripts::registerInto(ScriptRegistry& registry)
{
    registry.add({.name = QStringLiteral("jiakuan.php"),
                  .fields = 5,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return topUp(c); }});
    registry.add({.name = QStringLiteral("tixian.php"),
                  .fields = 4,
                  .loggedIn = true,
                  .payPasswordField = 2,
                  .run = [this](const ScriptCall& c) { return withdraw(c); }});
    registry.add({.name = QStringLiteral("chaxunkaxinxi.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .run = [](const ScriptCall& c) { return lookUpCard(c); }});
    registry.add({.name = QStringLiteral("bdyhk.php"),
                  .fields = 5,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return bindCard(c); }});
    // zhuanru.php and zhuanchu.php share transfer() and differ only in the direction flag.
    registry.add({.name = QStringLiteral("zhuanru.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return transfer(c, true); }});
    registry.add({.name = QStringLiteral("zhuanchu.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return transfer(c, false); }});
}

// Fields: account, login password, method code, amount, "1".
ScriptOutcome FundsScripts::topUp(const ScriptCall& call)
{
    const QString name = call.name();
    const QString method = call.fields.at(2);
    if (methodName(method).isEmpty())
        return {QStringLiteral("充值方式无法识别"), name, method};
    const auto amount = Cents::parse(call.fields.at(3));
    if (!amount || *amount <= 0)
        return {QStringLiteral("充值金额有误"), name, method};
    if (*amount > TopUpLimit)
        return {QStringLiteral("单笔充值金额不能超过5万元"), name, method};
    // A "qq" top-up of exactly this amount is answered with "维护" before any order is created.
    if (method == QLatin1String("qq") && *amount == QqMaintenanceAmount)
        return {QStringLiteral("维护"), name, method};

    FundsLedger::TopUpOrder order;
    const Result result = m_ledger.createTopUp(name, method, *amount, &order);
    // The ledger reports an unknown account, which gets the same reply as bad credentials.
    if (result == Result::UnknownAccount)
        return {ScriptRegistry::badCredentialsReply(), name, {}};
    if (result != Result::Done)
        return {storeFailedReply(), name, method + QStringLiteral(" 存储失败")};
    // The order id is appended to the link as is, without encoding.
    const QString link = m_outsideOrigin() + paymentPath() + QStringLiteral("?order=") + order.id;
    const QString note =
        method + QLatin1Char(' ') + Cents::text(*amount) + QLatin1Char(' ') + order.id;
    // The "weixin" and "qq" methods get the bare link. Every other method gets "成功" joined with
    // the link.
    if (method == QLatin1String("weixin") || method == QLatin1String("qq"))
        return {link, name, note};
    return {ScriptOutcome::joined({QStringLiteral("成功"), link}), name, note};
}

// Fields: account, login password, pay password, amount.
ScriptOutcome FundsScripts::withdraw(const ScriptCall& call)
{
    const QString name = call.name();
    const auto amount = Cents::parse(call.fields.at(3));
    if (!amount || *amount <= 0)
        return {QStringLiteral("提现金额填写有误"), name, {}};
    if (*amount < WithdrawMinimum)
        return {QStringLiteral("提现金额不能小于100元"), name, {}};
    if (*amount > WithdrawMaximum)
        return {QStringLiteral("单次提现金额不能大于3万元"), name, {}};

    FundsLedger::Balances after;
    FundsLedger::Withdrawal record;
    // The due time is taken from the wall clock directly.
    switch (m_ledger.withdraw(name, *amount, withdrawalDue(QDateTime::currentDateTime()), &after,
                              &record)) {
    case Result::Done:
        // The reply lists "成功", the funds left, the amount being withdrawn and the due time.
        return {ScriptOutcome::joined({QStringLiteral("成功"), Cents::text(after.funds),
                                       Cents::text(after.withdrawing), after.withdrawalDue}),
                name,
                QStringLiteral("成功 ") + Cents::text(*amount) + QLatin1Char(' ') + record.id};
    case Result::NoCard:
        return {QStringLiteral("您尚未绑定提现银行卡,请先进行银行卡绑定"), name, {}};
    case Result::PendingWithdrawal:
        return {pendingWithdrawalReply(), name, QStringLiteral("已有提现")};
    case Result::BalanceTooLow:
        return {QStringLiteral("提现金额不能大于账户资金"), name, QStringLiteral("资金不足")};
    case Result::UnknownAccount:
        return {ScriptRegistry::badCredentialsReply(), name, {}};
    default:
        break;
    }
    return {storeFailedReply(), name, QStringLiteral("存储失败")};
}

// Fields: account, login password, card number.
ScriptOutcome FundsScripts::lookUpCard(const ScriptCall& call)
{
    const QString name = call.name();
    const BankCardCatalog::Card card = BankCardCatalog::lookUp(call.fields.at(2));
    switch (card.kind) {
    case BankCardCatalog::Kind::Malformed:
        return {QStringLiteral("不是正确的的银行卡号"), name, {}};
    case BankCardCatalog::Kind::Unknown:
        return {QStringLiteral("暂无记录"), name, {}};
    case BankCardCatalog::Kind::Credit:
        return {QStringLiteral("信用卡"), name, card.bankName};
    case BankCardCatalog::Kind::Debit:
        break;
    }
    return {ScriptOutcome::joined({QStringLiteral("成功"), card.bankName, card.remark}), name,
            QStringLiteral("成功 ") + card.bankName};
}

// Fields: account, login password, card number, bank name, remark.
ScriptOutcome FundsScripts::bindCard(const ScriptCall& call)
{
    const QString name = call.name();
    const QString number = call.fields.at(2);
    const QString bank = call.fields.at(3).trimmed();
    const QString remark = call.fields.at(4).trimmed();
    // The number is checked for shape before the catalog lookup, and a credit card is refused.
    // Bank and remark were trimmed, and their lengths count characters (up to 20 and 40), not GBK
    // bytes.
    if (!BankCardCatalog::wellFormed(number))
        return {QStringLiteral("银行卡号格式不正确,请输入16至19位数字"), name, {}};
    if (BankCardCatalog::lookUp(number).kind == BankCardCatalog::Kind::Credit)
        return {
            QStringLiteral("不能绑定信用卡等特殊卡种为提现银行卡,请更换为普通储蓄卡"), name, {}};
    if (bank.isEmpty() || remark.isEmpty())
        return {QStringLiteral("请完整填写提现银行卡信息"), name, {}};
    if (bank.size() > 20 || remark.size() > 40)
        return {QStringLiteral("银行名称或备注过长"), name, {}};

    // The account's name beside the bank's name is no swap.
    // NOLINTNEXTLINE(readability-suspicious-call-argument)
    switch (m_ledger.bindCard(name, number, bank, remark)) {
    case Result::Done:
        return {QStringLiteral("成功"), name, QStringLiteral("成功 ") + bank};
    case Result::PendingWithdrawal:
        return {QStringLiteral("您有一笔提现正在处理中,处理完成后才能更换提现银行卡"), name,
                QStringLiteral("已有提现")};
    case Result::UnknownAccount:
        return {ScriptRegistry::badCredentialsReply(), name, {}};
    default:
        break;
    }
    return {storeFailedReply(), name, QStringLiteral("存储失败")};
}

// Fields: account, login password, amount.
ScriptOutcome FundsScripts::transfer(const ScriptCall& call, bool toCredit)
{
    const QString name = call.name();
    const auto amount = Cents::parse(call.fields.at(2));
    if (!amount || *amount <= 0)
        return {QStringLiteral("转换金额有误"), name, {}};
    // The minimum applies only to transfers into credit; transfers out have none.
    if (toCredit && *amount < TransferInMinimum)
        return {QStringLiteral("单次转入资金需在50元以上"), name, {}};

    FundsLedger::Balances after;
    switch (m_ledger.transfer(name, *amount, toCredit, &after)) {
    case Result::Done:
        return {ScriptOutcome::joined(
                    {QStringLiteral("成功"), Cents::text(after.funds), Cents::text(after.credit)}),
                name, QStringLiteral("成功 ") + Cents::text(*amount)};
    case Result::BalanceTooLow:
        // The reply names the balance that was short, which depends on the direction.
        return {toCredit ? QStringLiteral("转入的资金不能大于账户可用资金")
                         : QStringLiteral("转出的信用点不能大于账户可用信用点"),
                name, QStringLiteral("余额不足")};
    case Result::UnknownAccount:
        return {ScriptRegistry::badCredentialsReply(), name, {}};
    default:
        break;
    }
    return {storeFailedReply(), name, QStringLiteral("存储失败")};
}

std::optional<HttpResponse> FundsScripts::handleOutside(const HttpRequest& request)
{
    if (request.path != paymentPath())
        return std::nullopt;
    // HEAD renders the same page as GET. The order id comes from the query string.
    if (request.method == "GET" || request.method == "HEAD")
        return paymentPage(request.queryValue(QStringLiteral("order")));
    if (request.method == "POST") {
        QByteArray body = request.body;
        // Form encoding uses '+' for a space, and QUrlQuery does not decode '+' as a space.
        // Turning it into %20 first lets FullyDecoded give the real spaces.
        body.replace('+', "%20");
        const QUrlQuery form(QString::fromLatin1(body));
        return confirmPayment(form.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded));
    }
    // Every other method on the payment path is logged and answered with 405.
    RequestLog::write(QStringLiteral("outside"), request.path, {}, QStringLiteral("405"));
    return HttpResponse::gbkText(QStringLiteral("只接受GET或POST请求"), 405);
}

HttpResponse FundsScripts::paymentPage(const QString& orderId) const
{
    const auto order = m_ledger.topUp(orderId);
    // The log is written before the found check, with the order's state, or "404" when it is
    // missing.
    RequestLog::write(QStringLiteral("outside"), paymentPath() + QLatin1Char(' ') + orderId,
                      order ? order->account : QString(),
                      order ? order->state : QStringLiteral("404"));
    if (!order)
        return page(QStringLiteral("订单不存在"), QStringLiteral("<p>没有找到该充值订单。</p>"),
                    404);
    QString body =
        QStringLiteral("<table><tr><td>订单号</td><td>%1</td></tr>"
                       "<tr><td>充值账户</td><td>%2</td></tr>"
                       "<tr><td>支付方式</td><td>%3</td></tr>"
                       "<tr><td>支付金额</td><td><b>%4 元</b></td></tr>"
                       "<tr><td>下单时间</td><td>%5</td></tr></table>")
            .arg(escaped(order->id), escaped(order->account), escaped(methodName(order->method)),
                 Cents::text(order->amount), escaped(order->createdAt));
    // An unpaid order shows a form that posts its id back to this path. A paid order shows when it
    // was paid instead.
    if (order->paidAt.isEmpty()) {
        body +=
            QStringLiteral("<form method=\"post\" action=\"%1\">"
                           "<input type=\"hidden\" name=\"order\" value=\"%2\">"
                           "<p><button type=\"submit\" id=\"confirm\">确认支付</button></p></form>")
                .arg(paymentPath(), escaped(order->id));
    } else {
        body += QStringLiteral("<p class=\"done\">该订单已于 %1 支付成功。</p>")
                    .arg(escaped(order->paidAt));
    }
    return page(QStringLiteral("Vardelo 演示收银台"), body);
}

HttpResponse FundsScripts::confirmPayment(const QString& orderId)
{
    FundsLedger::TopUpOrder order;
    FundsLedger::Balances after;
    const Result result = m_ledger.payTopUp(orderId, &order, &after);
    RequestLog::write(QStringLiteral("outside"),
                      paymentPath() + QStringLiteral(" 确认支付 ") + orderId, order.account,
                      result == Result::Done ? QStringLiteral("成功 ") + Cents::text(order.amount)
                                             : QStringLiteral("refused"));
    switch (result) {
    case Result::Done:
        return page(QStringLiteral("支付成功"),
                    QStringLiteral("<p class=\"done\">已向账户 %1 充值 %2 元。</p>"
                                   "<p>请关闭二维码窗口，并在客户端中刷新账户。</p>")
                        .arg(escaped(order.account), Cents::text(order.amount)));
    // A second confirmation of the same order ends here, and the page tells the user there is no
    // second credit.
    case Result::AlreadyPaid:
        return page(
            QStringLiteral("订单已支付"),
            QStringLiteral("<p>该订单已于 %1 支付，不会重复入账。</p>").arg(escaped(order.paidAt)));
    case Result::UnknownOrder:
        return page(QStringLiteral("订单不存在"), QStringLiteral("<p>没有找到该充值订单。</p>"),
                    404);
    default:
        break;
    }
    // Any other ledger result, such as a store failure, gets a 503 page.
    return page(QStringLiteral("支付失败"), QStringLiteral("<p>系统繁忙,请稍后再试。</p>"), 503);
}
