#pragma once

#include "batch/core/BatchRow.h"
#include "payment/core/PlacedOrder.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// A single recharge order (placed through the pay-password dialog) the journal keeps until
// the service has answered it: accepted and not yet answered, or sent with no answer.
struct JournaledOrder
{
    qint64 id = 0;
    PlacedOrder placed; // acceptedAt: when the acceptance (or the failure) came back
    BatchRowStatus status = BatchRowStatus::Submitting;
    QString orderNumber;
};

// The account's record of what it sent, so that an order is placed exactly once across lost
// replies, crashes and restarts: one SQLite file per account under the user's data folder
// ("batches/<hash of the account>.sqlite"), written durably (synchronous=FULL, every change
// in a transaction of its own, committed before the caller goes on).
//
// A batch is its rows in order; a row's intent (提交中, with the time it goes out) is
// committed before its order is sent, its outcome after. A row left 提交中 or 未确认 is
// looked for in the service's records before anything else happens to it. The journal holds
// what was ordered and what became of it, never a password.
class BatchJournal
{
public:
    BatchJournal();
    ~BatchJournal();
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    // The journal file of an account.
    static QString fileOf(const QString& account);
    // The lock a sending run holds (the page's or vardelo-batch's): one run per account.
    static QString runLockOf(const QString& account)
    {
        return fileOf(account) + QStringLiteral(".lock");
    }
    // Opens (creating when missing) the account's journal; closes any other one first.
    bool open(const QString& account);
    void close();
    bool isOpen() const { return !m_connection.isEmpty(); }
    const QString& account() const { return m_account; }
    // Why the last open or write failed.
    const QString& error() const { return m_error; }

    // A new batch of these rows; nullopt when it could not be written.
    std::optional<qint64> createBatch(const QList<BatchRow>& rows);
    // The rows of a batch, in order; nullopt when there is no such batch.
    std::optional<QList<BatchRow>> batchRows(qint64 batchId) const;
    // Writes one row's state (committed when it returns true).
    bool saveRow(qint64 batchId, int index, const BatchRow& row);
    // The user is done with the batch: it is no longer offered at login.
    bool closeBatch(qint64 batchId);
    // The newest batch not closed with a row still to send, to look for or to follow.
    std::optional<qint64> unfinishedBatch() const;
    static std::optional<qint64> unfinishedBatch(const QString& account);

    // Single orders: the intent before the order goes out (提交中), then its outcome.
    std::optional<qint64> recordOrder(const PlacedOrder& order);
    bool saveOrder(const JournaledOrder& order);
    // The single orders still 提交中, 未确认 or 处理中.
    QList<JournaledOrder> ordersAwaiting() const;

    // Every order number a row or a single order of this account has been given: a record
    // is never taken for two orders.
    QSet<QString> claimedOrderNumbers() const;

private:
    bool exec(const QString& statement);

    QString m_account;
    QString m_connection;
    mutable QString m_error;
};
