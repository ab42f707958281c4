/*
 * Answers recharge orders from a queue table. enqueue adds a row inside the placing transaction,
 * and wake reads the oldest placement time and arms a single-shot timer for it. answerDue then
 * answers every order whose delay has passed, each in its own transaction, and rearms. wake
 * restarts the timer only when the new wait is shorter, so it may be called any number of times.
 */
#include "stores/RechargeCompletion.h"

#include "stores/BoundQuery.h"
#include "stores/DemoDatabase.h"
#include "stores/SqlTransaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

const QString Pending = QStringLiteral("处理中");

} // namespace

RechargeCompletion::RechargeCompletion(DemoDatabase* database, std::chrono::milliseconds delay,
                                       QObject* parent)
    : QObject(parent), m_database(database), m_delay(std::max(delay, std::chrono::milliseconds(0)))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RechargeCompletion::answerDue);
}

bool RechargeCompletion::fails(const QString& target)
{
    return target.endsWith(QStringLiteral("4444"));
}

bool RechargeCompletion::enqueue(QSqlDatabase db, const QString& orderId, qint64 placedMs)
{
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO recharge_completions (order_id, placed_ms) VALUES (?, ?)"));
    // Runs on the caller's connection without a transaction of its own, so the queue row stands or
    // falls with the order insert.
    return execBound(insert, {orderId, placedMs});
}

void RechargeCompletion::wake()
{
    if (!m_database->isOpen())
        return;
    QSqlQuery next(m_database->connection());
    // MIN over an empty queue gives one NULL row, which leaves the timer as it is.
    if (!next.exec(QStringLiteral("SELECT MIN(placed_ms) FROM recharge_completions")) ||
        !next.next() || next.value(0).isNull()) {
        return;
    }
    // Example: an order placed at 1000 ms with a 5000 ms delay is due at 6000. At 4000 ms the wait
    // is 2000, and any time past 6000 it is clamped to 0.
    const qint64 due = next.value(0).toLongLong() + m_delay.count();
    const qint64 wait = std::max<qint64>(0, due - QDateTime::currentMSecsSinceEpoch());
    // An armed timer that fires sooner stays as it is.
    if (m_timer.isActive() && m_timer.remainingTime() <= wait)
        return;
    m_timer.start(std::chrono::milliseconds(wait));
}

void RechargeCompletion::answerDue()
{
    QSqlQuery due(m_database->connection());
    due.prepare(QStringLiteral(
        "SELECT order_id FROM recharge_completions WHERE placed_ms <= ? ORDER BY placed_ms"));
    QStringList ids;
    // The cutoff is now minus the delay, the same due test wake uses; the order is oldest first.
    if (execBound(due, {QDateTime::currentMSecsSinceEpoch() - m_delay.count()})) {
        while (due.next())
            ids << due.value(0).toString();
    }
    // Finishes the select before the per-order transactions run on the same connection.
    due.finish();
    bool stuck = false;
    for (const QString& id : ids) {
        const auto answered = answer(id);
        if (!answered)
            stuck = true;
        else if (!answered->state.isEmpty())
            Q_EMIT orderAnswered(id, answered->state, answered->account);
    }
    // A transaction that could not be made (the file busy) is tried again a second later.
    if (stuck)
        m_timer.start(std::chrono::seconds(1));
    else
        wake();
}

std::optional<RechargeCompletion::Answer> RechargeCompletion::answer(const QString& orderId)
{
    QSqlDatabase db = m_database->connection();
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return std::nullopt;

    QSqlQuery order(db);
    order.prepare(
        QStringLiteral("SELECT account, target, price, state FROM recharge_orders WHERE id = ?"));
    if (!execBound(order, {orderId}))
        return std::nullopt;
    QString state;
    QString account;
    // Only an order still pending moves money. One that is missing or in another state gets an
    // empty state and is only dequeued.
    if (order.next() && order.value(3).toString() == Pending) {
        account = order.value(0).toString();
        const QString target = order.value(1).toString();
        const qint64 price = order.value(2).toLongLong();
        const bool failed = fails(target);
        state = failed ? QStringLiteral("失败") : QStringLiteral("成功");
        // Spent: the frozen credit goes. Failed: it goes back to the credit points.
        QSqlQuery money(db);
        money.prepare(failed ? QStringLiteral("UPDATE accounts SET frozen = frozen - ?,"
                                              " credit = credit + ? WHERE name = ?")
                             : QStringLiteral("UPDATE accounts SET frozen = frozen - ?"
                                              " WHERE name = ?"));
        const QVariantList moneyValues =
            failed ? QVariantList{price, price, account} : QVariantList{price, account};
        QSqlQuery mark(db);
        mark.prepare(QStringLiteral("UPDATE recharge_orders SET state = ?, feedback_at = ?"
                                    " WHERE id = ? AND state = ?"));
        if (!execBound(money, moneyValues) ||
            !execBound(mark, {state, DemoDatabase::timeText(QDateTime::currentDateTime()), orderId,
                              Pending})) {
            return std::nullopt;
        }
    }
    // An order answered otherwise (or gone) simply leaves the queue.
    QSqlQuery dequeue(db);
    dequeue.prepare(QStringLiteral("DELETE FROM recharge_completions WHERE order_id = ?"));
    if (!execBound(dequeue, {orderId}) || !transaction.commit())
        return std::nullopt;
    return Answer{state, account};
}
