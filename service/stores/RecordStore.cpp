/*
 * Builds record lines for the records query and files them. RecordEntry factories place each
 * type's values by 1-based field number into a 13-field line, screening the fields a user may have
 * typed. RecordStore keeps the id, type and time in their own history columns and the rest as one
 * separator-joined string, which it splits back on read. Recharge records are built from
 * RechargeOrderStore rows instead of from history.
 */
#include "stores/RecordStore.h"

#include "data/RecordCatalogue.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeOrder.h"
#include "stores/RechargeOrderStore.h"
#include "stores/SqlTransaction.h"

#include "protocol/RequestFrame.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Fetches the named connection without opening it, so on a closed file the queries below fail and
// the methods return empty or false.
QSqlDatabase sql(const DemoDatabase* database)
{
    return QSqlDatabase::database(database->connectionName(), false);
}

// Reads columns in HistoryColumns order. id and type become fields 1 and 2, the stored string
// refills fields 3 on, and short rows are padded to FieldCount.
RecordEntry fromHistory(const QSqlQuery& q)
{
    RecordEntry entry;
    entry.fields << q.value(0).toString() << q.value(1).toString();
    entry.occurredAt = q.value(2).toString();
    entry.fields << q.value(3).toString().split(RequestFrame::separator());
    while (entry.fields.size() < RecordEntry::FieldCount)
        entry.fields << QString();
    return entry;
}

const QString HistoryColumns = QStringLiteral("id, record_type, occurred_at, fields");

} // namespace

QString RecordEntry::line() const
{
    return fields.join(RequestFrame::separator());
}

RecordEntry RecordEntry::make(const QString& id, const QString& type, const QString& occurredAt,
                              const QList<QPair<int, QString>>& values)
{
    RecordEntry entry;
    entry.occurredAt = occurredAt;
    // All FieldCount slots are created first, so values can be placed by number in any order and
    // unset fields stay empty.
    for (int i = 0; i < FieldCount; ++i)
        entry.fields << QString();
    entry.fields[0] = id;
    entry.fields[1] = type;
    // Numbers are 1-based, so field 8 lands at index 7. Numbers below 3 or above FieldCount are
    // dropped, which keeps the id and type out of reach.
    for (const auto& value : values) {
        // Fields 3 on may hold what a user typed: screened, whatever store kept them.
        if (value.first >= 3 && value.first <= FieldCount)
            entry.fields[value.first - 1] = RecordCatalogue::screened(value.second);
    }
    return entry;
}

// 3 number, 4 carrier/company/product, 5 holder phone/product code/line type, 7 face value, 8
// price, 9 state, 10 submitted, 11 answered ("0000-00-00 00:00:00" until then).
RecordEntry RecordEntry::recharge(const RechargeOrder& o)
{
    // Filed under the submission time. The price is kept in cents and shown through Cents::text.
    return make(o.id, o.recordType, o.submittedAt,
                {{3, o.target},
                 {4, o.detail1},
                 {5, o.detail2},
                 {7, o.denomination},
                 {8, Cents::text(o.price)},
                 {9, o.state},
                 {10, o.submittedAt},
                 {11, o.feedbackAt}});
}

// 3 method, 5 terminal, 6 account credited, 8 amount, 9 state, 10 and 11 the time.
RecordEntry RecordEntry::signIn(const QString& id, const QString& time, const QString& method,
                                const QString& terminal, const QString& amount)
{
    // Sign-ins use one time for filing, submission and answer, and are always recorded as
    // successful.
    return make(id, QStringLiteral("签到"), time,
                {{3, method},
                 {5, terminal},
                 {6, QStringLiteral("信用账户")},
                 {8, amount},
                 {9, QStringLiteral("成功")},
                 {10, time},
                 {11, time}});
}

// 5 remark, 6 channel, 8 amount, 9 state, 10 submitted, 11 credited.
RecordEntry RecordEntry::deposit(const QString& id, const QString& submitted,
                                 const QString& credited, const QString& channel,
                                 const QString& amount, const QString& remark)
{
    // Filed under the credited time rather than the submitted one, so the range test of the
    // records query uses when the money arrived.
    return make(id, QStringLiteral("存入"), credited,
                {{5, remark},
                 {6, channel},
                 {8, amount},
                 {9, QStringLiteral("成功")},
                 {10, submitted},
                 {11, credited}});
}

// 3 bank, 4 holder, 5 card (masked), 8 amount, 9 state, 10 date, 13 remark.
RecordEntry RecordEntry::withdrawal(const QString& id, const QString& time, const QString& bank,
                                    const QString& holder, const QString& card,
                                    const QString& amount, const QString& state,
                                    const QString& remark)
{
    // Unlike the other forms, the state is passed in.
    return make(
        id, QStringLiteral("提现"), time,
        {{3, bank}, {4, holder}, {5, card}, {8, amount}, {9, state}, {10, time}, {13, remark}});
}

// 3 former level, 4 new level, 8 amount, 9 state, 10 date.
RecordEntry RecordEntry::levelChange(const QString& id, const QString& type, const QString& time,
                                     const QString& fromLevel, const QString& toLevel,
                                     const QString& amount)
{
    // The record type is passed in, so one form serves several kinds of level change.
    return make(
        id, type, time,
        {{3, fromLevel}, {4, toLevel}, {8, amount}, {9, QStringLiteral("成功")}, {10, time}});
}

// 3, 5, 6 what was checked, 8 cost, 9 state, 10 time, 13 result.
RecordEntry RecordEntry::verification(const QString& id, const QString& type, const QString& time,
                                      const QString& info1, const QString& info2,
                                      const QString& info3, const QString& cost,
                                      const QString& result)
{
    return make(id, type, time,
                {{3, info1},
                 {5, info2},
                 {6, info3},
                 {8, cost},
                 {9, QStringLiteral("成功")},
                 {10, time},
                 {13, result}});
}

// 6 the enterprise, 8 cost, 9 state, 10 time (the result itself is not kept).
RecordEntry RecordEntry::enterpriseQuery(const QString& id, const QString& time,
                                         const QString& enterprise, const QString& cost)
{
    return make(id, QStringLiteral("企业工商查询"), time,
                {{6, enterprise}, {8, cost}, {9, QStringLiteral("成功")}, {10, time}});
}

RecordStore::RecordStore(DemoDatabase* database) : m_database(database) {}

bool RecordStore::add(const QString& account, RecordEntry& entry)
{
    QSqlDatabase db = sql(m_database);
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return false;
    // An empty id is built from the next history seq: the date of occurredAt (today if it does not
    // parse), then a 7, then the seq modulo 10000000 in seven zero-padded digits. Example: seq
    // 12345678 gives 2345678 after the date and the 7, sixteen digits in all.
    if (entry.id().isEmpty()) {
        QSqlQuery next(db);
        // COALESCE gives seq 1 on an empty table. The read happens inside the immediate
        // transaction, so no other connection writes between this read and the insert.
        if (!next.exec(QStringLiteral("SELECT COALESCE(MAX(seq), 0) + 1 FROM history")) ||
            !next.next())
            return false;
        // Recharge orders number yyyyMMdd + 8 digits from 00000001; history uses 7xxxxxxx.
        const QDateTime at =
            QDateTime::fromString(entry.occurredAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDate day = at.isValid() ? at.date() : QDate::currentDate();
        entry.fields[0] = day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('7') +
                          QStringLiteral("%1").arg(next.value(0).toLongLong() % 10000000, 7, 10,
                                                   QLatin1Char('0'));
    }
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO history (id, account, record_type, occurred_at, fields)"
                       " VALUES (?, ?, ?, ?, ?)"));
    insert.addBindValue(entry.id());
    insert.addBindValue(account);
    insert.addBindValue(entry.type());
    insert.addBindValue(entry.occurredAt);
    // Fields 3 on go into one column joined with the protocol separator, the form fromHistory
    // splits.
    insert.addBindValue(entry.fields.mid(2).join(RequestFrame::separator()));
    // A failed insert returns before the commit, and the transaction's destructor rolls back.
    return insert.exec() && transaction.commit();
}

QList<RecordEntry> RecordStore::list(const QString& account, const QStringList& types,
                                     const QDateTime& from, const QDateTime& to) const
{
    QList<RecordEntry> entries;
    // No types means no rows, so the query is not run.
    if (types.isEmpty())
        return entries;
    // One placeholder per type, bound below in the same order.
    QStringList marks;
    for (qsizetype i = 0; i < types.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(sql(m_database));
    // occurred_at is compared as the text timeText gives, inclusive at both ends. seq orders
    // records filed within the same second.
    query.prepare(QStringLiteral("SELECT %1 FROM history WHERE account = ? AND record_type IN (%2)"
                                 " AND occurred_at >= ? AND occurred_at <= ?"
                                 " ORDER BY occurred_at DESC, seq DESC")
                      .arg(HistoryColumns, marks.join(QLatin1Char(','))));
    query.addBindValue(account);
    for (const QString& type : types)
        query.addBindValue(type);
    query.addBindValue(DemoDatabase::timeText(from));
    query.addBindValue(DemoDatabase::timeText(to));
    if (!query.exec())
        return entries;
    while (query.next())
        entries << fromHistory(query);
    return entries;
}

std::optional<RecordEntry> RecordStore::find(const QString& account, const QString& id) const
{
    // Matching on the account as well keeps one account from reading another's record by id.
    QSqlQuery query(sql(m_database));
    query.prepare(
        QStringLiteral("SELECT %1 FROM history WHERE account = ? AND id = ?").arg(HistoryColumns));
    query.addBindValue(account);
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return fromHistory(query);
}

QList<RecordEntry> RecordStore::rechargeRecords(const QString& account, const QStringList& types,
                                                const QDateTime& from, const QDateTime& to) const
{
    QList<RecordEntry> entries;
    // All orders in the range are read without a type filter and filtered here, since the store's
    // filter takes a single type.
    const QList<RechargeOrder> orders = RechargeOrderStore(m_database).orders(account, from, to);
    entries.reserve(orders.size());
    for (const RechargeOrder& order : orders) {
        if (types.contains(order.recordType))
            entries << RecordEntry::recharge(order);
    }
    return entries;
}

std::optional<RecordEntry> RecordStore::rechargeRecord(const QString& account,
                                                       const QString& id) const
{
    const auto order = RechargeOrderStore(m_database).order(account, id);
    if (!order)
        return std::nullopt;
    return RecordEntry::recharge(*order);
}

bool RecordStore::setMood(const QString& account, const QString& mood) const
{
    QSqlQuery query(sql(m_database));
    query.prepare(QStringLiteral("UPDATE accounts SET mood = ? WHERE name = ?"));
    query.addBindValue(mood);
    query.addBindValue(account);
    // True only when exactly one account row changed, so an unknown account gives false.
    return query.exec() && query.numRowsAffected() == 1;
}
