#pragma once

#include "stores/AccountRecord.h"
#include "stores/RechargeOrder.h"
#include "stores/StoreResult.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class DemoDatabase;

// The recharge orders ("缴费充值记录") of the data file: placing one (its price moved from the
// credit points to the frozen credit, the order stored and queued for its answer, in one
// transaction) and reading them back for the records query.
class RechargeOrderStore
{
public:
    using Result = StoreResult;

    explicit RechargeOrderStore(DemoDatabase* database);

    // Charges order.price to the credit points, moves it to the frozen credit and stores the
    // order "处理中", queued for its answer (RechargeCompletion), all in one transaction.
    // Fills order.id, state and times, and *after with the account as it now stands.
    Result place(RechargeOrder& order, AccountRecord* after);

    // Orders of an account submitted within [from, to], newest first; recordType filters
    // when not empty.
    QList<RechargeOrder> orders(const QString& account, const QDateTime& from, const QDateTime& to,
                                const QString& recordType = {}) const;
    std::optional<RechargeOrder> order(const QString& account, const QString& id) const;

private:
    DemoDatabase* m_database;
};
