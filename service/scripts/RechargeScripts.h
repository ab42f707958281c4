#pragma once

#include "data/PriceTable.h"
#include "scripts/ScriptOutcome.h"

#include <QString>
#include <QStringList>

#include <chrono>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;

// chaxunjinhuojia.php (price lookup) and chongzhijiekou.php (recharge order).
class RechargeScripts
{
public:
    explicit RechargeScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    static ScriptOutcome lookUpPrice(const ScriptCall& call);
    ScriptOutcome placeOrder(const ScriptCall& call) const;

    static QString creditTooLowReply() { return QStringLiteral("信用点余额不足"); }

    // The demo's triggers for a batch's rows, by the number of a mobile order (话费充值,
    // 流量充值); RechargeCompletion fails the orders of numbers ending in 4444.
    enum class OrderTrigger
    {
        None,
        Refused,   // ends in 4040: refused by the operator, 错误#<>#RefusedNumberCode
        SlowReply, // ends in 7777: accepted at once, answered SlowReplyDelay later
        LostReply  // ends in 5555: accepted, the connection dropped without an answer
    };
    static constexpr auto RefusedNumberCode = "10024";
    static constexpr std::chrono::milliseconds SlowReplyDelay{3000};
    static OrderTrigger trigger(const QString& business, const QString& target);

    // The record type an order is listed under, from the kind's row (PriceTable::Kind):
    // 话费充值 -> 手机充值, 固话充值 of a broadband line -> 宽带充值, the others their own name.
    static QString recordType(const QString& business, const QString& lineType);

private:
    // The quote for an order's product, from the kind's row; a refusal when none has it.
    static PriceTable::Quote quoteForOrder(const QString& business, const QStringList& fields);

    DemoDatabase* m_database;
};
