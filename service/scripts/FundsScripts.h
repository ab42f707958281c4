#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "scripts/ScriptOutcome.h"
#include "stores/FundsLedger.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;

// The funds scripts: jiakuan.php (top-up order), tixian.php (withdrawal), chaxunkaxinxi.php
// (card lookup), bdyhk.php (bind the card), zhuanru.php and zhuanchu.php (transfers between
// the cash balance and the credit points); and, on the outside port, the demo payment page
// that a top-up link leads to.
class FundsScripts
{
public:
    // outsideOrigin gives "http://host:port" of the outside port, where the payment page is.
    FundsScripts(DemoDatabase* database, std::function<QString()> outsideOrigin);

    void registerInto(ScriptRegistry& registry);

    // The handlers, run after the registry's shared checks (field count, login, pay password).
    ScriptOutcome topUp(const ScriptCall& call);
    ScriptOutcome withdraw(const ScriptCall& call);
    static ScriptOutcome lookUpCard(const ScriptCall& call);
    ScriptOutcome bindCard(const ScriptCall& call);
    // zhuanru.php (toCredit) and zhuanchu.php.
    ScriptOutcome transfer(const ScriptCall& call, bool toCredit);

    // The payment page's requests on the outside port; nothing for other paths.
    std::optional<HttpResponse> handleOutside(const HttpRequest& request);

    static QString paymentPath() { return QStringLiteral("/pay/topup"); }
    // The top-up amount that makes the QQ wallet answer "维护".
    static constexpr qint64 QqMaintenanceAmount = 9999;
    static constexpr qint64 TopUpLimit = 5'000'000;      // 50,000 yuan per order
    static constexpr qint64 WithdrawMinimum = 10'000;    // 100 yuan
    static constexpr qint64 WithdrawMaximum = 3'000'000; // 30,000 yuan
    static constexpr qint64 TransferInMinimum = 5'000;   // 50 yuan

private:
    HttpResponse paymentPage(const QString& orderId) const;
    HttpResponse confirmPayment(const QString& orderId);

    FundsLedger m_ledger;
    std::function<QString()> m_outsideOrigin;
};
