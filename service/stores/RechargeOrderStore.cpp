/*
 * Places and reads recharge orders. place runs in one immediate transaction: it checks credit,
 * moves the price to frozen, draws an order number, inserts the order and queues it for
 * RechargeCompletion. Any early return rolls all of it back through SqlTransaction's destructor.
 * Reads select the shared column list and map rows by position.
 */
#include "stores/RechargeOrderStore.h"

#include "stores/BoundQuery.h"
#include "stores/DemoDatabase.h"
#include "stores/OrderNumber.h"
#include "stores/RechargeCompletion.h"
#include "stores/SqlTransaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The selects, orderFrom's positional reads and place's value list all rely on this column order,
// so the three change together.
const QString OrderColumns = QStringLiteral(
    "id, account, business, record_type, target, denomination, price, detail1, detail2, state, "
    "submitted_at, feedback_at");

RechargeOrder orderFrom(const QSqlQuery& q)
{
    RechargeOrder o;
    int i = 0;
    o.id = q.value(i++).toString();
    o.account = q.value(i++).toString();
    o.business = q.value(i++).toString();
    o.recordType = q.value(i++).toString();
    o.target = q.value(i++).toString();
    o.denomination = q.value(i++).toString();
    o.price = q.value(i++).toLongLong();
    o.detail1 = q.value(i++).toString();
    o.detail2 = q.value(i++).toString();
    o.state = q.value(i++).toString();
    o.submittedAt = q.value(i++).toString();
    o.feedbackAt = q.value(i++).toString();
    return o;
}

} // namespace

RechargeOrderStore::RechargeOrderStore(DemoDatabase* database) : m_database(database) {}

RechargeOrderStore::Result RechargeOrderStore::place(RechargeOrder& order, AccountRecord* after)
{
    // A negative price would raise the credit through the charge below, so it is refused before
    // any transaction starts.
    if (!m_database->isOpen() || order.price < 0)
        return Result::Failed;
    SqlTransaction transaction(m_database->connection());
    if (!transaction.isOpen())
        return Result::Failed;

    QSqlQuery balance(m_database->connection());
    balance.prepare(QStringLiteral("SELECT credit FROM accounts WHERE name = ?"));
    balance.addBindValue(order.account);
    if (!balance.exec()) {
        return Result::Failed;
    }
    if (!balance.next())
        return Result::UnknownAccount;
    // Example: a credit of 500 and a price of 800 gives BalanceTooLow with nothing changed; a
    // credit of 800 and a price of 800 passes.
    if (balance.value(0).toLongLong() < order.price)
        return Result::BalanceTooLow;

    QSqlQuery charge(m_database->connection());
    charge.prepare(QStringLiteral(
        "UPDATE accounts SET credit = credit - ?, frozen = frozen + ? WHERE name = ?"));
    charge.addBindValue(order.price);
    charge.addBindValue(order.price);
    charge.addBindValue(order.account);
    if (!charge.exec()) {
        return Result::Failed;
    }

    const QDateTime now = QDateTime::currentDateTime();
    // The number is drawn on this connection while the transaction is open; no number means
    // Failed.
    const auto number =
        OrderNumber::next(m_database->connection(), QStringLiteral("recharge_orders"), now.date());
    if (!number)
        return Result::Failed;
    const qint64 seq = number->seq;
    order.submittedAt = DemoDatabase::timeText(now);
    order.feedbackAt = QStringLiteral("0000-00-00 00:00:00");
    order.state = QStringLiteral("处理中");
    order.id = number->id;

    QSqlQuery insert(m_database->connection());
    insert.prepare(
        QStringLiteral("INSERT INTO recharge_orders (seq, %1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(OrderColumns));
    // seq plus the twelve shared columns gives thirteen values for thirteen placeholders, in the
    // same order.
    const QVariantList values = {
        seq,          order.id,           order.account,   order.business, order.recordType,
        order.target, order.denomination, order.price,     order.detail1,  order.detail2,
        order.state,  order.submittedAt,  order.feedbackAt};
    for (const QVariant& value : values)
        insert.addBindValue(BoundQuery::notNull(value));
    if (!insert.exec()) {
        return Result::Failed;
    }
    // Queued before the commit with the placement time in milliseconds, so an order is never
    // committed without its queue row.
    if (!RechargeCompletion::enqueue(m_database->connection(), order.id, now.toMSecsSinceEpoch()) ||
        !transaction.commit())
        return Result::Failed;
    // Reached only after a successful commit.
    m_database->notifyOrderPlaced();

    // The account is reread after the commit. If that read fails, *after is left as the caller
    // passed it, yet the order still stands.
    if (after) {
        const auto updated = m_database->account(order.account);
        if (updated)
            *after = *updated;
    }
    return Result::Done;
}

QList<RechargeOrder> RechargeOrderStore::orders(const QString& account, const QDateTime& from,
                                                const QDateTime& to,
                                                const QString& recordType) const
{
    QList<RechargeOrder> orders;
    if (!m_database->isOpen())
        return orders;
    QSqlQuery query(m_database->connection());
    // Times are compared as the text timeText gives, inclusive at both ends. seq puts the
    // later-placed of two orders submitted in the same second first.
    QString sql = QStringLiteral("SELECT %1 FROM recharge_orders WHERE account = ?"
                                 " AND submitted_at >= ? AND submitted_at <= ?")
                      .arg(OrderColumns);
    if (!recordType.isEmpty())
        sql += QStringLiteral(" AND record_type = ?");
    sql += QStringLiteral(" ORDER BY submitted_at DESC, seq DESC");
    query.prepare(sql);
    query.addBindValue(account);
    query.addBindValue(DemoDatabase::timeText(from));
    query.addBindValue(DemoDatabase::timeText(to));
    // Binds follow the placeholder order, so the type is bound last, and only when its clause was
    // added.
    if (!recordType.isEmpty())
        query.addBindValue(recordType);
    if (!query.exec())
        return orders;
    while (query.next())
        orders.append(orderFrom(query));
    return orders;
}

std::optional<RechargeOrder> RechargeOrderStore::order(const QString& account,
                                                       const QString& id) const
{
    if (!m_database->isOpen())
        return std::nullopt;
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT %1 FROM recharge_orders WHERE account = ? AND id = ?")
                      .arg(OrderColumns));
    query.addBindValue(account);
    query.addBindValue(id);
    // Both account and id must match, so an order of another account is not found.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return orderFrom(query);
}
