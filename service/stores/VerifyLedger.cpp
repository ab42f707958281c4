/*
 * Records paid verification queries and lists them back, using the demo database's connection for
 * each call. record() runs inside one SqlTransaction: it reads the account's credit, takes off any
 * charge, draws an order number, screens the typed fields and inserts the row, and it commits only
 * when the insert succeeds. entries() reads an account's rows back in the same column order that
 * Columns gives to the insert.
 */
#include "stores/VerifyLedger.h"

#include "data/RecordCatalogue.h"
#include "stores/DemoDatabase.h"
#include "stores/OrderNumber.h"
#include "stores/SqlTransaction.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The shared column list for the insert and the select. entries() reads the values by position in
// this order, so a change here must also change the reads there.
const QString Columns = QStringLiteral(
    "id, account, record_type, info1, info2, info3, charge, state, queried_at, result");

QSqlDatabase connectionOf(const DemoDatabase* database)
{
    // Passing false looks up the connection that is already registered under that name, without
    // opening it.
    return QSqlDatabase::database(database->connectionName(), false);
}

} // namespace

VerifyLedger::VerifyLedger(DemoDatabase* database) : m_database(database) {}

VerifyLedger::Result VerifyLedger::record(Entry& entry, qint64* creditAfter)
{
    // A negative charge would add credit through the UPDATE below, so it is refused before the
    // transaction starts.
    if (entry.charge < 0)
        return Result::Failed;
    QSqlDatabase db = connectionOf(m_database);
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return Result::Failed;

    QSqlQuery balance(db);
    balance.prepare(QStringLiteral("SELECT credit FROM accounts WHERE name = ?"));
    balance.addBindValue(entry.account);
    if (!balance.exec())
        return Result::Failed;
    // No row means that no account has that name. A row with credit 0 still goes on and passes the
    // check for a free query.
    if (!balance.next())
        return Result::UnknownAccount;
    const qint64 credit = balance.value(0).toLongLong();
    // Compared with the credit that was read inside the transaction. With credit 100 and charge
    // 150 the result is BalanceTooLow; with a charge of 0 this check never refuses unless the
    // stored credit is negative.
    if (credit < entry.charge)
        return Result::BalanceTooLow;

    // A free query leaves the account row untouched. Its state becomes "未扣费" below.
    if (entry.charge > 0) {
        QSqlQuery charge(db);
        charge.prepare(QStringLiteral("UPDATE accounts SET credit = credit - ? WHERE name = ?"));
        charge.addBindValue(entry.charge);
        charge.addBindValue(entry.account);
        if (!charge.exec())
            return Result::Failed;
    }

    const QDateTime now = QDateTime::currentDateTime();
    // The number is drawn inside the same transaction, keyed by the table name and today's date.
    // Without it the entry is not stored.
    const auto number = OrderNumber::next(db, QStringLiteral("verify_queries"), now.date());
    if (!number)
        return Result::Failed;
    const qint64 seq = number->seq;
    entry.queriedAt = DemoDatabase::timeText(now);
    entry.state = entry.charge > 0 ? QStringLiteral("成功") : QStringLiteral("未扣费");
    entry.id = number->id;
    // What the user typed is kept screened, for failed queries as much as for charged ones.
    for (QString* typed : {&entry.info1, &entry.info2, &entry.info3})
        *typed = RecordCatalogue::screened(*typed);

    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO verify_queries (seq, %1) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
            .arg(Columns));
    // There are eleven values for the eleven placeholders: seq first, then the ten Columns in
    // their own order.
    const QVariantList values = {seq,         entry.id,        entry.account, entry.recordType,
                                 entry.info1, entry.info2,     entry.info3,   entry.charge,
                                 entry.state, entry.queriedAt, entry.result};
    for (const QVariant& value : values) {
        // A null QString is bound as an empty string, so unset fields such as result are stored as
        // empty text and not as SQL NULL.
        const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isNull();
        insert.addBindValue(emptyText ? QVariant(QStringLiteral("")) : value);
    }
    if (!insert.exec() || !transaction.commit())
        return Result::Failed;
    if (creditAfter)
        *creditAfter = credit - entry.charge;
    return Result::Done;
}

QList<VerifyLedger::Entry> VerifyLedger::entries(const QString& account) const
{
    QList<Entry> list;
    QSqlQuery query(connectionOf(m_database));
    query.prepare(
        QStringLiteral("SELECT %1 FROM verify_queries WHERE account = ? ORDER BY seq DESC")
            .arg(Columns));
    query.addBindValue(account);
    // If the query fails, the caller gets the empty list, the same as for an account with no
    // queries.
    if (!query.exec())
        return list;
    while (query.next()) {
        Entry e;
        // i walks the select's columns in Columns order. The first column is the order number, and
        // seq is not selected.
        int i = 0;
        e.id = query.value(i++).toString();
        e.account = query.value(i++).toString();
        e.recordType = query.value(i++).toString();
        e.info1 = query.value(i++).toString();
        e.info2 = query.value(i++).toString();
        e.info3 = query.value(i++).toString();
        e.charge = query.value(i++).toLongLong();
        e.state = query.value(i++).toString();
        e.queriedAt = query.value(i++).toString();
        e.result = query.value(i++).toString();
        list << e;
    }
    return list;
}
