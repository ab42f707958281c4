/*
 * Moves money between an account's balance columns and records each move. Top-up orders are
 * created unpaid and later paid into funds, withdrawals shift funds into the withdrawing column,
 * cards are bound, and transfers run between funds and credit. Every write opens a SqlTransaction
 * on the shared DemoDatabase connection and rereads the account inside it. It then runs guarded
 * UPDATEs whose affected-row counts must be 1, rereads the balances and only then commits,
 * reporting the outcome through Result. Reads use the same connection and return empty results
 * when the database is closed or the query fails.
 */
#include "stores/FundsLedger.h"

#include "stores/BoundQuery.h"
#include "stores/DemoDatabase.h"
#include "stores/OrderNumber.h"
#include "stores/SqlTransaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// One column list serves both the SELECTs and the INSERT, so the positions read by topUpFrom (0 to
// 6) line up with the order bound on insert.
const QString TopUpColumns =
    QStringLiteral("id, account, method, amount, state, created_at, paid_at");
const QString WithdrawalColumns =
    QStringLiteral("id, account, amount, card, bank_name, state, submitted_at, due_at");

FundsLedger::TopUpOrder topUpFrom(const QSqlQuery& q)
{
    FundsLedger::TopUpOrder o;
    o.id = q.value(0).toString();
    o.account = q.value(1).toString();
    o.method = q.value(2).toString();
    o.amount = q.value(3).toLongLong();
    o.state = q.value(4).toString();
    o.createdAt = q.value(5).toString();
    o.paidAt = q.value(6).toString();
    return o;
}

// Reads positions 0 to 7 in the order of WithdrawalColumns; changing that list means changing
// these indexes.
FundsLedger::Withdrawal withdrawalFrom(const QSqlQuery& q)
{
    FundsLedger::Withdrawal w;
    w.id = q.value(0).toString();
    w.account = q.value(1).toString();
    w.amount = q.value(2).toLongLong();
    w.card = q.value(3).toString();
    w.bankName = q.value(4).toString();
    w.state = q.value(5).toString();
    w.submittedAt = q.value(6).toString();
    w.dueAt = q.value(7).toString();
    return w;
}

} // namespace

FundsLedger::FundsLedger(DemoDatabase* database) : m_database(database) {}

QString FundsLedger::timeText(const QDateTime& time)
{
    return DemoDatabase::timeText(time);
}

QSqlDatabase FundsLedger::db() const
{
    // Looked up by name on every call without opening, so it follows whatever connection the
    // DemoDatabase currently holds.
    return QSqlDatabase::database(m_database->connectionName(), false);
}

std::optional<FundsLedger::Balances> FundsLedger::balances(const QString& account) const
{
    QSqlQuery query(db());
    query.prepare(QStringLiteral(
        "SELECT funds, credit, withdrawing, withdrawal_due FROM accounts WHERE name = ?"));
    // nullopt covers both a failed query and an unknown account; the writers below use it as their
    // account existence check.
    if (!execBound(query, {account}) || !query.next())
        return std::nullopt;
    Balances b;
    b.funds = query.value(0).toLongLong();
    b.credit = query.value(1).toLongLong();
    b.withdrawing = query.value(2).toLongLong();
    b.withdrawalDue = query.value(3).toString();
    return b;
}

FundsLedger::Result FundsLedger::createTopUp(const QString& account, const QString& method,
                                             qint64 amount, TopUpOrder* order)
{
    // Non-positive amounts are refused before any SQL; the table's CHECK (amount > 0) would reject
    // them as well.
    if (amount <= 0)
        return Result::Failed;
    SqlTransaction transaction(db());
    if (!transaction.isOpen())
        return Result::Failed;
    // nullopt from balances(), whether for an unknown name or a failed read, returns
    // UnknownAccount before anything is written.
    if (!balances(account))
        return Result::UnknownAccount;
    const QDateTime now = QDateTime::currentDateTime();
    const auto number = OrderNumber::next(db(), QStringLiteral("top_up_orders"), now.date());
    if (!number)
        return Result::Failed;
    TopUpOrder o;
    o.id = number->id;
    o.account = account;
    o.method = method;
    o.amount = amount;
    o.state = QStringLiteral("待支付");
    o.createdAt = timeText(now);
    QSqlQuery insert(db());
    insert.prepare(
        QStringLiteral("INSERT INTO top_up_orders (%1) VALUES (?,?,?,?,?,?,?)").arg(TopUpColumns));
    // paid_at is stored empty: an empty paid_at is what marks the order unpaid for payTopUp and
    // paidTopUps.
    if (!execBound(insert, {o.id, o.account, o.method, o.amount, o.state, o.createdAt,
                            QStringLiteral("")}) ||
        !transaction.commit())
        return Result::Failed;
    // The caller's copy is filled only after a successful commit.
    if (order)
        *order = o;
    return Result::Done;
}

std::optional<FundsLedger::TopUpOrder> FundsLedger::topUp(const QString& id) const
{
    if (!m_database->isOpen())
        return std::nullopt;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT %1 FROM top_up_orders WHERE id = ?").arg(TopUpColumns));
    if (!execBound(query, {id}) || !query.next())
        return std::nullopt;
    return topUpFrom(query);
}

QList<FundsLedger::TopUpOrder> FundsLedger::paidTopUps(const QString& account) const
{
    QList<TopUpOrder> list;
    if (!m_database->isOpen())
        return list;
    QSqlQuery query(db());
    // Only paid orders, newest first by insertion sequence.
    query.prepare(QStringLiteral("SELECT %1 FROM top_up_orders WHERE account = ? AND paid_at != ''"
                                 " ORDER BY seq DESC")
                      .arg(TopUpColumns));
    if (!execBound(query, {account}))
        return list;
    while (query.next())
        list << topUpFrom(query);
    return list;
}

FundsLedger::Result FundsLedger::payTopUp(const QString& id, TopUpOrder* paid, Balances* after)
{
    SqlTransaction transaction(db());
    if (!transaction.isOpen())
        return Result::Failed;
    QSqlQuery find(db());
    find.prepare(QStringLiteral("SELECT %1 FROM top_up_orders WHERE id = ?").arg(TopUpColumns));
    if (!execBound(find, {id}))
        return Result::Failed;
    if (!find.next())
        return Result::UnknownOrder;
    TopUpOrder order = topUpFrom(find);
    // Paying twice is not an error: an order that already has paid_at returns AlreadyPaid with the
    // stored order and credits nothing again.
    if (!order.paidAt.isEmpty()) {
        if (paid)
            *paid = order;
        return Result::AlreadyPaid;
    }
    order.paidAt = timeText(QDateTime::currentDateTime());
    order.state = QStringLiteral("成功");
    QSqlQuery mark(db());
    // The paid_at = '' guard makes the update match no row if the order was paid in the meantime,
    // so the row count check below fails instead of crediting twice.
    mark.prepare(QStringLiteral(
        "UPDATE top_up_orders SET state = ?, paid_at = ? WHERE id = ? AND paid_at = ''"));
    QSqlQuery credit(db());
    credit.prepare(QStringLiteral("UPDATE accounts SET funds = funds + ? WHERE name = ?"));
    // Order of steps: mark the order paid, then add its amount to funds; if either touches
    // anything other than exactly one row, Failed is returned before the commit.
    if (!execBound(mark, {order.state, order.paidAt, id}) || mark.numRowsAffected() != 1 ||
        !execBound(credit, {order.amount, order.account}) || credit.numRowsAffected() != 1)
        return Result::Failed;
    // Balances are reread inside the transaction, so after reflects this payment: funds of 100
    // plus a paid top-up of 50 report 150.
    const auto now = balances(order.account);
    if (!now || !transaction.commit())
        return Result::Failed;
    if (paid)
        *paid = order;
    if (after)
        *after = *now;
    return Result::Done;
}

FundsLedger::Result FundsLedger::withdraw(const QString& account, qint64 amount,
                                          const QDateTime& dueAt, Balances* after,
                                          Withdrawal* record)
{
    if (amount <= 0)
        return Result::Failed;
    SqlTransaction transaction(db());
    if (!transaction.isOpen())
        return Result::Failed;
    QSqlQuery find(db());
    find.prepare(QStringLiteral(
        "SELECT funds, withdrawing, bank_card, bank_name FROM accounts WHERE name = ?"));
    if (!execBound(find, {account}))
        return Result::Failed;
    if (!find.next())
        return Result::UnknownAccount;
    const qint64 funds = find.value(0).toLongLong();
    const qint64 withdrawing = find.value(1).toLongLong();
    const QString card = find.value(2).toString();
    const QString bankName = find.value(3).toString();
    // Refusals are checked in this order: no bound card, then a withdrawal already pending
    // (withdrawing not zero), then too little funds.
    if (card.isEmpty())
        return Result::NoCard;
    if (withdrawing != 0)
        return Result::PendingWithdrawal;
    if (funds < amount)
        return Result::BalanceTooLow;

    const QDateTime now = QDateTime::currentDateTime();
    const auto number = OrderNumber::next(db(), QStringLiteral("withdrawals"), now.date());
    if (!number)
        return Result::Failed;
    Withdrawal w;
    w.id = number->id;
    w.account = account;
    w.amount = amount;
    w.card = card;
    w.bankName = bankName;
    w.state = QStringLiteral("处理中");
    w.submittedAt = timeText(now);
    w.dueAt = timeText(dueAt);
    QSqlQuery move(db());
    // Moves the amount from funds into withdrawing and stores the due time; funds of 500 and a
    // withdrawal of 200 leave funds 300 and withdrawing 200. The funds >= ? guard repeats the
    // balance check in SQL, so the row count is 0 if funds dropped since the read.
    move.prepare(
        QStringLiteral("UPDATE accounts SET funds = funds - ?, withdrawing = withdrawing + ?,"
                       " withdrawal_due = ? WHERE name = ? AND funds >= ?"));
    QSqlQuery insert(db());
    insert.prepare(QStringLiteral("INSERT INTO withdrawals (%1) VALUES (?,?,?,?,?,?,?,?)")
                       .arg(WithdrawalColumns));
    // Bind order follows the placeholders: amount for funds, amount for withdrawing, the due text,
    // the name, then amount again for the guard.
    if (!execBound(move, {amount, amount, w.dueAt, account, amount}) ||
        move.numRowsAffected() != 1 ||
        !execBound(insert, {w.id, w.account, w.amount, w.card, w.bankName, w.state, w.submittedAt,
                            w.dueAt}))
        return Result::Failed;
    const auto now2 = balances(account);
    if (!now2 || !transaction.commit())
        return Result::Failed;
    if (after)
        *after = *now2;
    if (record)
        *record = w;
    return Result::Done;
}

QList<FundsLedger::Withdrawal> FundsLedger::withdrawals(const QString& account) const
{
    QList<Withdrawal> list;
    if (!m_database->isOpen())
        return list;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT %1 FROM withdrawals WHERE account = ? ORDER BY seq DESC")
                      .arg(WithdrawalColumns));
    if (!execBound(query, {account}))
        return list;
    while (query.next())
        list << withdrawalFrom(query);
    return list;
}

FundsLedger::Result FundsLedger::bindCard(const QString& account, const QString& card,
                                          const QString& bankName, const QString& remark)
{
    SqlTransaction transaction(db());
    if (!transaction.isOpen())
        return Result::Failed;
    QSqlQuery find(db());
    find.prepare(QStringLiteral("SELECT withdrawing FROM accounts WHERE name = ?"));
    if (!execBound(find, {account}))
        return Result::Failed;
    if (!find.next())
        return Result::UnknownAccount;
    // The card a pending withdrawal pays out to stays until that withdrawal is done.
    if (find.value(0).toLongLong() != 0)
        return Result::PendingWithdrawal;
    QSqlQuery update(db());
    update.prepare(QStringLiteral(
        "UPDATE accounts SET bank_card = ?, bank_name = ?, bank_remark = ? WHERE name = ?"));
    if (!execBound(update, {card, bankName, remark, account}) || update.numRowsAffected() != 1 ||
        !transaction.commit())
        return Result::Failed;
    return Result::Done;
}

FundsLedger::Result FundsLedger::transfer(const QString& account, qint64 amount, bool toCredit,
                                          Balances* after)
{
    if (amount <= 0)
        return Result::Failed;
    SqlTransaction transaction(db());
    if (!transaction.isOpen())
        return Result::Failed;
    const auto before = balances(account);
    if (!before)
        return Result::UnknownAccount;
    // The side the money leaves must cover the amount: funds when moving to credit, credit when
    // moving back.
    if ((toCredit ? before->funds : before->credit) < amount)
        return Result::BalanceTooLow;
    QSqlQuery move(db());
    // toCredit moves funds into credit and is recorded as direction 'in'; otherwise credit moves
    // into funds as 'out'. With funds 100, credit 0 and 40 moved to credit, the result is funds 60
    // and credit 40. The >= guard repeats the balance check in SQL.
    move.prepare(toCredit ? QStringLiteral("UPDATE accounts SET funds = funds - ?,"
                                           " credit = credit + ? WHERE name = ? AND funds >= ?")
                          : QStringLiteral("UPDATE accounts SET credit = credit - ?,"
                                           " funds = funds + ? WHERE name = ? AND credit >= ?"));
    QSqlQuery record(db());
    record.prepare(QStringLiteral(
        "INSERT INTO credit_transfers (account, direction, amount, made_at) VALUES (?,?,?,?)"));
    if (!execBound(move, {amount, amount, account, amount}) || move.numRowsAffected() != 1 ||
        !execBound(record, {account, toCredit ? QStringLiteral("in") : QStringLiteral("out"),
                            amount, timeText(QDateTime::currentDateTime())}))
        return Result::Failed;
    const auto now = balances(account);
    if (!now || !transaction.commit())
        return Result::Failed;
    if (after)
        *after = *now;
    return Result::Done;
}
