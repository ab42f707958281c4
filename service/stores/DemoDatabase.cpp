#include "stores/DemoDatabase.h"

#include "data/DemoSeed.h"
#include "stores/AccountColumns.h"
#include "stores/CredentialCache.h"
#include "stores/DemoSchema.h"
#include "stores/OrderNumber.h"
#include "stores/PasswordHash.h"
#include "stores/RechargeCompletion.h"
#include "stores/SqlTransaction.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

QAtomicInt g_connections;

const QString OrderColumns = QStringLiteral(
    "id, account, business, record_type, target, denomination, price, detail1, detail2, state, "
    "submitted_at, feedback_at");

AccountRecord accountFrom(const QSqlQuery& q)
{
    AccountRecord a;
    int i = AccountColumns::read(q, &a);
    a.hasAvatar = q.value(i++).toInt() != 0;
    // Today's sign-in and the task codes follow the membership tables.
    a.signedInToday = q.value(i++).toInt() != 0;
    const QString codes = q.value(i++).toString();
    if (!codes.isEmpty())
        a.taskCodes = codes;
    return a;
}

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

// An empty QString binds as NULL; the text columns want ''.
QVariant notNull(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

} // namespace

DemoDatabase::DemoDatabase()
    : m_connection(QStringLiteral("vardelo-demo-%1").arg(g_connections.fetchAndAddRelaxed(1)))
{
}

DemoDatabase::~DemoDatabase()
{
    {
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        if (database.isValid())
            database.close();
    }
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase DemoDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlDatabase DemoDatabase::connection() const
{
    return db();
}

bool DemoDatabase::isOpen() const
{
    return db().isOpen();
}

bool DemoDatabase::fail(const QSqlQuery& query)
{
    m_error = query.lastError().text();
    return false;
}

bool DemoDatabase::exec(const QString& statement)
{
    QSqlQuery query(db());
    if (!query.exec(statement))
        return fail(query);
    return true;
}

QString DemoDatabase::timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool DemoDatabase::open(const QString& path, bool reset)
{
    m_path = path;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("the Qt SQLite driver (QSQLITE) is not available");
        return false;
    }
    if (!connectTo(path))
        return false;
    // Write-ahead logging: the query workers' reads and this connection's writes do not wait
    // for one another.
    if (!exec(QStringLiteral("PRAGMA journal_mode = WAL")) ||
        !exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        return false;
    if (!DemoSchema::apply(db(), reset, &m_error))
        return false;

    QSqlQuery count(db());
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM accounts")) || !count.next())
        return fail(count);
    if (count.value(0).toInt() == 0 && !DemoSeed::fill(*this)) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("seeding the demo accounts failed");
        return false;
    }
    // Made now, so the first unknown name costs no more than any other.
    PasswordHash::dummyRecord();
    return true;
}

bool DemoDatabase::connectTo(const QString& path)
{
    QSqlDatabase database =
        QSqlDatabase::contains(m_connection)
            ? QSqlDatabase::database(m_connection, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database.open()) {
        m_error = database.lastError().text();
        return false;
    }
    return true;
}

bool DemoDatabase::openReader(const QString& path)
{
    m_path = path;
    if (!QFileInfo::exists(path)) {
        m_error = QStringLiteral("no data file at %1").arg(path);
        return false;
    }
    return connectTo(path);
}

std::optional<AccountRecord> DemoDatabase::account(const QString& name) const
{
    if (!isOpen() || name.isEmpty())
        return std::nullopt;
    QSqlQuery query(db());
    query.prepare(
        QStringLiteral("SELECT %1, EXISTS (SELECT 1 FROM avatars v WHERE v.name = a.name),"
                       " EXISTS (SELECT 1 FROM sign_ins s WHERE s.account = a.name AND s.day = ?),"
                       " (SELECT group_concat(code, '#') FROM"
                       "  (SELECT code FROM vouchers WHERE owner = a.name ORDER BY rowid))"
                       " FROM accounts a WHERE a.name = ?")
            .arg(AccountColumns::names()));
    query.addBindValue(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    query.addBindValue(name);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return accountFrom(query);
}

std::optional<AccountRecord> DemoDatabase::authenticate(const QString& name,
                                                        const QString& password) const
{
    if (!isOpen() || name.isEmpty())
        return std::nullopt;
    // Unknown names are checked against a dummy record, so they cost what known ones cost.
    if (!CredentialCache::instance().verify(name, password, loginRecord(name)))
        return std::nullopt;
    return account(name);
}

QString DemoDatabase::loginRecord(const QString& name) const
{
    return passwordRecord(QStringLiteral("login_hash"), name);
}

QString DemoDatabase::payRecord(const QString& name) const
{
    return passwordRecord(QStringLiteral("pay_hash"), name);
}

QString DemoDatabase::passwordRecord(const QString& column, const QString& name) const
{
    if (!isOpen() || name.isEmpty())
        return PasswordHash::dummyRecord();
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT %1 FROM accounts WHERE name = ?").arg(column));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return PasswordHash::dummyRecord();
    return query.value(0).toString();
}

bool DemoDatabase::checkPayPassword(const QString& name, const QString& payPassword) const
{
    if (!isOpen() || name.isEmpty())
        return false;
    return CredentialCache::instance().verify(name, payPassword, payRecord(name));
}

QByteArray DemoDatabase::avatar(const QString& name) const
{
    if (!isOpen() || name.isEmpty())
        return {};
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT bytes FROM avatars WHERE name = ?"));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toByteArray();
}

bool DemoDatabase::storeAvatar(const QString& name, const QByteArray& bytes)
{
    QSqlQuery query(db());
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO avatars (name, bytes) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(bytes);
    if (!query.exec())
        return fail(query);
    return true;
}

bool DemoDatabase::addAccount(const AccountRecord& a, const QString& loginPassword,
                              const QString& payPassword)
{
    QSqlQuery query(db());
    QVariantList values = AccountColumns::values(a);
    values << PasswordHash::make(loginPassword) << PasswordHash::make(payPassword);
    const QStringList marks(values.size(), QStringLiteral("?"));
    query.prepare(QStringLiteral("INSERT INTO accounts (%1, login_hash, pay_hash) VALUES (%2)")
                      .arg(AccountColumns::names(), marks.join(QLatin1Char(','))));
    for (const QVariant& value : values)
        query.addBindValue(notNull(value));
    if (!query.exec())
        return fail(query);
    return true;
}

bool DemoDatabase::updateHashes(const QString& name, const QString& assignments,
                                const QStringList& passwords)
{
    if (!isOpen() || name.isEmpty())
        return false;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("UPDATE accounts SET %1 WHERE name = ?").arg(assignments));
    for (const QString& password : passwords)
        query.addBindValue(PasswordHash::make(password));
    query.addBindValue(name);
    if (!query.exec())
        return fail(query);
    // Old entries could no longer match the new records anyway; drop them at once.
    CredentialCache::instance().forget(name);
    return query.numRowsAffected() == 1;
}

bool DemoDatabase::setLoginPassword(const QString& name, const QString& loginPassword)
{
    return updateHashes(name, QStringLiteral("login_hash = ?"), {loginPassword});
}

bool DemoDatabase::setPayPassword(const QString& name, const QString& payPassword)
{
    return updateHashes(name, QStringLiteral("pay_hash = ?"), {payPassword});
}

bool DemoDatabase::setPasswords(const QString& name, const QString& loginPassword,
                                const QString& payPassword)
{
    return updateHashes(name, QStringLiteral("login_hash = ?, pay_hash = ?"),
                        {loginPassword, payPassword});
}

DemoDatabase::OrderResult DemoDatabase::placeRechargeOrder(RechargeOrder& order,
                                                           AccountRecord* after)
{
    if (!isOpen() || order.price < 0)
        return OrderResult::Failed;
    SqlTransaction transaction(db());
    if (!transaction.isOpen())
        return OrderResult::Failed;

    QSqlQuery balance(db());
    balance.prepare(QStringLiteral("SELECT credit FROM accounts WHERE name = ?"));
    balance.addBindValue(order.account);
    if (!balance.exec()) {
        fail(balance);
        return OrderResult::Failed;
    }
    if (!balance.next())
        return OrderResult::UnknownAccount;
    if (balance.value(0).toLongLong() < order.price)
        return OrderResult::CreditTooLow;

    QSqlQuery charge(db());
    charge.prepare(QStringLiteral(
        "UPDATE accounts SET credit = credit - ?, frozen = frozen + ? WHERE name = ?"));
    charge.addBindValue(order.price);
    charge.addBindValue(order.price);
    charge.addBindValue(order.account);
    if (!charge.exec()) {
        fail(charge);
        return OrderResult::Failed;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const auto number = OrderNumber::next(db(), QStringLiteral("recharge_orders"), now.date());
    if (!number)
        return OrderResult::Failed;
    const qint64 seq = number->seq;
    order.submittedAt = timeText(now);
    order.feedbackAt = QStringLiteral("0000-00-00 00:00:00");
    order.state = QStringLiteral("处理中");
    order.id = number->id;

    QSqlQuery insert(db());
    insert.prepare(
        QStringLiteral("INSERT INTO recharge_orders (seq, %1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(OrderColumns));
    const QVariantList values = {
        seq,          order.id,           order.account,   order.business, order.recordType,
        order.target, order.denomination, order.price,     order.detail1,  order.detail2,
        order.state,  order.submittedAt,  order.feedbackAt};
    for (const QVariant& value : values)
        insert.addBindValue(notNull(value));
    if (!insert.exec()) {
        fail(insert);
        return OrderResult::Failed;
    }
    if (!RechargeCompletion::enqueue(db(), order.id, now.toMSecsSinceEpoch()) ||
        !transaction.commit())
        return OrderResult::Failed;
    if (m_orderPlaced)
        m_orderPlaced();

    if (after) {
        const auto updated = account(order.account);
        if (updated)
            *after = *updated;
    }
    return OrderResult::Placed;
}

QList<RechargeOrder> DemoDatabase::rechargeOrders(const QString& account, const QDateTime& from,
                                                  const QDateTime& to,
                                                  const QString& recordType) const
{
    QList<RechargeOrder> orders;
    if (!isOpen())
        return orders;
    QSqlQuery query(db());
    QString sql = QStringLiteral("SELECT %1 FROM recharge_orders WHERE account = ?"
                                 " AND submitted_at >= ? AND submitted_at <= ?")
                      .arg(OrderColumns);
    if (!recordType.isEmpty())
        sql += QStringLiteral(" AND record_type = ?");
    sql += QStringLiteral(" ORDER BY submitted_at DESC, seq DESC");
    query.prepare(sql);
    query.addBindValue(account);
    query.addBindValue(timeText(from));
    query.addBindValue(timeText(to));
    if (!recordType.isEmpty())
        query.addBindValue(recordType);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return orders;
    }
    while (query.next())
        orders.append(orderFrom(query));
    return orders;
}

std::optional<RechargeOrder> DemoDatabase::rechargeOrder(const QString& account,
                                                         const QString& id) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT %1 FROM recharge_orders WHERE account = ? AND id = ?")
                      .arg(OrderColumns));
    query.addBindValue(account);
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return orderFrom(query);
}
