/*
 * Wraps one named Qt SQLite connection per object and keeps the account rows. It opens the file
 * and sets up the schema, reads an account together with its avatar flag, today's sign-in and
 * voucher codes, checks passwords and changes them. Every query goes through db(), which looks the
 * connection up by this object's name, so stores sharing the database reach the same connection
 * through connectionName(). Password checks read the stored record and pass it with the password
 * to CredentialCache; each successful password update clears that account's cache entries.
 */
#include "stores/DemoDatabase.h"

#include "stores/AccountColumns.h"
#include "stores/BoundQuery.h"
#include "stores/CredentialCache.h"
#include "stores/DemoSchema.h"
#include "stores/PasswordHash.h"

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

// Counter shared by every instance, so each object gets its own connection name: the first one
// constructed gets suffix 0, the next 1, and so on, also across threads.
QAtomicInt g_connections;

AccountRecord accountFrom(const QSqlQuery& q)
{
    AccountRecord a;
    // AccountColumns::read fills the account columns and returns the index of the first column
    // after them; the three reads below must follow the order of the extra expressions in the
    // SELECT built by account().
    int i = AccountColumns::read(q, &a);
    a.hasAvatar = q.value(i++).toInt() != 0;
    // Today's sign-in and the task codes follow the membership tables.
    a.signedInToday = q.value(i++).toInt() != 0;
    const QString codes = q.value(i++).toString();
    // group_concat yields NULL when the account owns no vouchers, which reads as an empty string,
    // so taskCodes keeps its default then; two vouchers A1 and B2 give the text A1#B2.
    if (!codes.isEmpty())
        a.taskCodes = codes;
    return a;
}

} // namespace

DemoDatabase::DemoDatabase()
    : m_connection(QStringLiteral("vardelo-demo-%1").arg(g_connections.fetchAndAddRelaxed(1)))
{
}

DemoDatabase::~DemoDatabase()
{
    {
        // Inner scope so this handle is destroyed before removeDatabase(), which Qt expects to be
        // called only once no QSqlDatabase object still uses the connection.
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        if (database.isValid())
            database.close();
    }
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::removeDatabase(m_connection);
}

// Passing false looks the connection up without opening it, so a closed or never-opened connection
// is returned as is and isOpen() reports it.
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

// Zero-padded fixed-width fields, so comparing two of these texts as strings orders them like the
// times they stand for.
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

    // Made now, so the first unknown name costs no more than any other.
    PasswordHash::dummyRecord();
    return true;
}

bool DemoDatabase::connectTo(const QString& path)
{
    // Reuses the connection when open() or openReader() already added it for this object, so
    // opening a second time points the same name at the new path.
    QSqlDatabase database =
        QSqlDatabase::contains(m_connection)
            ? QSqlDatabase::database(m_connection, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    database.setDatabaseName(path);
    // With the busy timeout, SQLite retries a locked file for up to 5000 ms before a statement
    // fails, rather than failing at once.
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
    // Checked first because opening a missing file through SQLite would create an empty one, and a
    // reader puts no schema into it.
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
    // One row per account: its columns, then whether an avatar exists, whether a sign-in is
    // recorded for today, and its voucher codes joined by '#' in insertion order, which the inner
    // ORDER BY rowid subquery fixes.
    query.prepare(
        QStringLiteral("SELECT %1, EXISTS (SELECT 1 FROM avatars v WHERE v.name = a.name),"
                       " EXISTS (SELECT 1 FROM sign_ins s WHERE s.account = a.name AND s.day = ?),"
                       " (SELECT group_concat(code, '#') FROM"
                       "  (SELECT code FROM vouchers WHERE owner = a.name ORDER BY rowid))"
                       " FROM accounts a WHERE a.name = ?")
            .arg(AccountColumns::names()));
    // Bound in placeholder order: the day in the sign-in subquery comes before the name in the
    // outer WHERE.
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
    // Read again only after the password matched; nullopt here means the row could not be read.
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
    // Any failure, including an unknown name, yields the dummy record rather than an empty string,
    // so verify() always has a record to check against.
    if (!isOpen() || name.isEmpty())
        return PasswordHash::dummyRecord();
    QSqlQuery query(db());
    // The column name is spliced into the text, not bound; the two callers pass only login_hash or
    // pay_hash.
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
    // avatars is keyed by name, so storing again replaces the previous bytes.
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
    // Both hashes go last, matching login_hash and pay_hash after the account columns in the
    // INSERT below.
    values << PasswordHash::make(loginPassword) << PasswordHash::make(payPassword);
    // One placeholder per value: with, say, ten account values plus the two hashes, twelve
    // question marks.
    const QStringList marks(values.size(), QStringLiteral("?"));
    query.prepare(QStringLiteral("INSERT INTO accounts (%1, login_hash, pay_hash) VALUES (%2)")
                      .arg(AccountColumns::names(), marks.join(QLatin1Char(','))));
    for (const QVariant& value : values)
        query.addBindValue(BoundQuery::notNull(value));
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
    // assignments carries one ? per password, bound in that order, then the name for the WHERE;
    // setPasswords binds login before pay to match login_hash = ?, pay_hash = ?.
    query.prepare(QStringLiteral("UPDATE accounts SET %1 WHERE name = ?").arg(assignments));
    for (const QString& password : passwords)
        query.addBindValue(PasswordHash::make(password));
    query.addBindValue(name);
    if (!query.exec())
        return fail(query);
    // Old entries could no longer match the new records anyway; drop them at once.
    CredentialCache::instance().forget(name);
    // False when no row matched, that is when the account does not exist; the cache is cleared
    // either way.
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

void DemoDatabase::notifyOrderPlaced() const
{
    if (m_orderPlaced)
        m_orderPlaced();
}
