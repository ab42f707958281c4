#include "stores/DemoSchema.h"

#include "stores/AccountColumns.h"
#include "stores/SqlTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// List order is creation order: accounts comes first because every other table refers to it, and
// recharge_orders precedes recharge_completions, whose order_id refers to recharge_orders(id).
// Each statement uses IF NOT EXISTS, so running the list on an existing file creates only what is
// missing. The unique index on sign_ins (account, day) makes SQLite itself refuse a second sign-in
// on one day, and CHECK (amount > 0) rejects non-positive amounts even when a caller lets one
// through.
QList<DemoSchema::Table> makeTables()
{
    // Every table but accounts goes with its account (ON DELETE CASCADE).
    return {
        {QStringLiteral("accounts"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS accounts (%1,"
                         " login_hash TEXT NOT NULL, pay_hash TEXT NOT NULL)")
              .arg(AccountColumns::definitions())}},
        {QStringLiteral("avatars"),
         {QStringLiteral(
             "CREATE TABLE IF NOT EXISTS avatars ("
             " name TEXT PRIMARY KEY NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
             " bytes BLOB NOT NULL)")}},
        {QStringLiteral("recharge_orders"),
         {QStringLiteral(
              "CREATE TABLE IF NOT EXISTS recharge_orders ("
              " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
              " id TEXT NOT NULL UNIQUE,"
              " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
              " business TEXT NOT NULL, record_type TEXT NOT NULL,"
              " target TEXT NOT NULL, denomination TEXT NOT NULL, price INTEGER NOT NULL,"
              " detail1 TEXT NOT NULL DEFAULT '', detail2 TEXT NOT NULL DEFAULT '',"
              " state TEXT NOT NULL, submitted_at TEXT NOT NULL,"
              " feedback_at TEXT NOT NULL DEFAULT '0000-00-00 00:00:00')"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS recharge_orders_by_time"
                         " ON recharge_orders (account, submitted_at)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS recharge_orders_by_type"
                         " ON recharge_orders (account, record_type, submitted_at)")}},
        // The seeded records of the kinds no store of its own keeps (RecordStore).
        {QStringLiteral("history"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS history ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " id TEXT NOT NULL UNIQUE,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " record_type TEXT NOT NULL, occurred_at TEXT NOT NULL,"
                         " fields TEXT NOT NULL DEFAULT '')"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS history_by_type"
                         " ON history (account, record_type, occurred_at)")}},
        // MembershipStore: vouchers, bought openings and upgrades, the sign-in history.
        {QStringLiteral("vouchers"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS vouchers ("
                         " code TEXT PRIMARY KEY NOT NULL,"
                         " owner TEXT REFERENCES accounts(name) ON DELETE CASCADE,"
                         " used_by TEXT NOT NULL DEFAULT '', used_at TEXT NOT NULL DEFAULT '')")}},
        {QStringLiteral("level_orders"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS level_orders ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " kind TEXT NOT NULL, from_level TEXT NOT NULL, to_level TEXT NOT NULL,"
                         " price INTEGER NOT NULL, voucher TEXT NOT NULL DEFAULT '',"
                         " created_at TEXT NOT NULL)")}},
        {QStringLiteral("sign_ins"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS sign_ins ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " method TEXT NOT NULL, terminal TEXT NOT NULL, amount INTEGER NOT NULL,"
                         " day TEXT NOT NULL, credited_at TEXT NOT NULL)"),
          // One sign-in per account and day, whatever the client does.
          QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS sign_ins_once_a_day"
                         " ON sign_ins (account, day)")}},
        // FundsLedger: top-ups, withdrawals and credit-point transfers.
        {QStringLiteral("top_up_orders"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS top_up_orders ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " method TEXT NOT NULL, amount INTEGER NOT NULL CHECK (amount > 0),"
                         " state TEXT NOT NULL, created_at TEXT NOT NULL,"
                         " paid_at TEXT NOT NULL DEFAULT '')"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS top_up_orders_by_time"
                         " ON top_up_orders (account, paid_at)")}},
        {QStringLiteral("withdrawals"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS withdrawals ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " amount INTEGER NOT NULL CHECK (amount > 0), card TEXT NOT NULL,"
                         " bank_name TEXT NOT NULL, state TEXT NOT NULL,"
                         " submitted_at TEXT NOT NULL, due_at TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS withdrawals_by_time"
                         " ON withdrawals (account, submitted_at)")}},
        {QStringLiteral("credit_transfers"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS credit_transfers ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " direction TEXT NOT NULL CHECK (direction IN ('in', 'out')),"
                         " amount INTEGER NOT NULL CHECK (amount > 0), made_at TEXT NOT NULL)")}},
        // RechargeCompletion: the orders waiting for their answer.
        {QStringLiteral("recharge_completions"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS recharge_completions ("
                         " order_id TEXT PRIMARY KEY NOT NULL"
                         " REFERENCES recharge_orders(id) ON DELETE CASCADE,"
                         " placed_ms INTEGER NOT NULL)")}},
        // VerifyLedger: the verification queries.
        {QStringLiteral("verify_queries"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS verify_queries ("
                         " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " id TEXT NOT NULL UNIQUE,"
                         " account TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE,"
                         " record_type TEXT NOT NULL,"
                         " info1 TEXT NOT NULL DEFAULT '', info2 TEXT NOT NULL DEFAULT '',"
                         " info3 TEXT NOT NULL DEFAULT '', charge INTEGER NOT NULL,"
                         " state TEXT NOT NULL, queried_at TEXT NOT NULL,"
                         " result TEXT NOT NULL DEFAULT '')"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS verify_queries_by_time"
                         " ON verify_queries (account, queried_at)")}},
    };
}

// Runs one statement on the given connection; on failure it writes the driver's error text through
// error, which must not be null, and returns false. QSqlDatabase is a handle, so taking it by
// value shares the caller's connection.
bool run(QSqlDatabase db, const QString& statement, QString* error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

const QList<DemoSchema::Table>& DemoSchema::tables()
{
    // A function-local static is built on the first call only, and C++ makes that first
    // initialisation thread-safe; later calls return the same list.
    static const QList<Table> list = makeTables();
    return list;
}

bool DemoSchema::apply(QSqlDatabase db, bool reset, QString* error)
{
    // Every statement below runs inside this transaction; each early return happens before
    // commit(), so nothing is committed when a step fails.
    SqlTransaction transaction(db);
    // A transaction that could not begin leaves its reason in the connection's last error.
    if (!transaction.isOpen()) {
        *error = db.lastError().text();
        return false;
    }
    // With reset the drops and the re-creation share one transaction, so the file ends either with
    // every table rebuilt empty or with nothing committed.
    if (reset) {
        // Dropped in reverse order of creation, so no table goes before one that refers to it.
        const QList<Table>& all = tables();
        // Walks from the last table to the first: recharge_completions goes before
        // recharge_orders, and accounts, which the others refer to, goes last.
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            if (!run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(all.at(i).name), error))
                return false;
        }
    }
    // Statements run in list order, so a table's indexes are created right after the table itself.
    for (const Table& table : tables()) {
        for (const QString& statement : table.statements) {
            if (!run(db, statement, error))
                return false;
        }
    }
    if (!run(db, QStringLiteral("PRAGMA user_version = %1").arg(Version), error))
        return false;
    // A failed commit is reported with the connection's last error, since no single query failed.
    if (!transaction.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}
