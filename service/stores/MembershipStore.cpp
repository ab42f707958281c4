/*
 * Stores the membership side of the demo accounts in the shared SQLite connection: level
 * purchases, cash vouchers and daily sign-in records. Each money-moving method opens an
 * SqlTransaction and reads the account row through readAccount inside it. It checks the level and
 * balance against that row, then writes the account, an order or sign-in row numbered by
 * OrderNumber, and any vouchers before committing. Level names map to ranks and prices through two
 * parallel tables, so every level check rests on the exact stored level text. seed builds vouchers
 * and sign-in history from figures already in the accounts table.
 */
#include "stores/MembershipStore.h"

#include "stores/BoundQuery.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"
#include "stores/OrderNumber.h"
#include "stores/SqlTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace {

// Ranks come from position here: index 0 is rank 1, and a level string not in this list has rank
// 0.
const QStringList LevelNames = {QStringLiteral("个人普通版"), QStringLiteral("个人专业版"),
                                QStringLiteral("企业标准版"), QStringLiteral("企业定制版"),
                                QStringLiteral("企业旗舰版")};
// Prices in cents, parallel to LevelNames, so both lists must keep the same order and length.
constexpr qint64 LevelCents[] = {0, 99000, 259000, 349000, 499000};

// Method texts stored in sign_ins.method; claimSignIn always records Manual, while seed picks one
// by the account's spec.
const QString Manual = QStringLiteral("手动签到");
const QString Automatic = QStringLiteral("自动签到");

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// One account's sign-in and level fields as read in the caller's transaction; the sign-in amount
// stays text until claimSignIn parses it.
struct AccountRow
{
    QString level;
    qint64 funds = 0;
    qint64 credit = 0;
    bool available = false;
    bool automatic = false;
    QString amount;
    qint64 statCents = 0;
};

// Returns nothing both when the account is missing and when the query fails, so every caller
// reports either case as an unknown account.
std::optional<AccountRow> readAccount(QSqlDatabase db, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT level, funds, credit, sign_in_available, auto_sign_in, sign_in_amount,"
        " sign_in_stat_amount FROM accounts WHERE name = ?"));
    if (!execBound(query, {name}) || !query.next())
        return std::nullopt;
    AccountRow row;
    row.level = query.value(0).toString();
    row.funds = query.value(1).toLongLong();
    row.credit = query.value(2).toLongLong();
    row.available = query.value(3).toInt() != 0;
    row.automatic = query.value(4).toInt() != 0;
    row.amount = query.value(5).toString();
    // An unparsable best amount counts as 0, so any positive claim then becomes the new best.
    row.statCents = Cents::parse(query.value(6).toString()).value_or(0);
    return row;
}

// Codes are VDQ300 plus six symbols from a 32-symbol set without I, O, 0 or 1, twelve characters
// like the seeded free and used codes.
QString newVoucherCode()
{
    static const QString Alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code = QStringLiteral("VDQ300");
    for (int i = 0; i < 6; ++i)
        code += Alphabet.at(QRandomGenerator::system()->bounded(int(Alphabet.size())));
    return code;
}

// Task 01 hands two vouchers to every account from 个人专业版 up; an account that reaches
// that level without holding any gets its two.
bool grantTaskVouchers(QSqlDatabase db, const QString& account)
{
    // Counts every voucher the account owns, spent or not, since spending leaves the owner in
    // place; an account holding one gets one more, one holding two or more gets none.
    QSqlQuery held(db);
    held.prepare(QStringLiteral("SELECT COUNT(*) FROM vouchers WHERE owner = ?"));
    if (!execBound(held, {account}) || !held.next())
        return false;
    for (int i = held.value(0).toInt(); i < 2; ++i) {
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("INSERT OR IGNORE INTO vouchers (code, owner) VALUES (?, ?)"));
        if (!execBound(insert, {newVoucherCode(), account}))
            return false;
    }
    return true;
}

// Appends to level_orders inside the caller's transaction; a false return makes the caller give up
// before committing.
bool recordLevelOrder(QSqlDatabase db, const QString& account, const QString& kind,
                      const QString& from, const QString& to, qint64 price, const QString& voucher)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto number = OrderNumber::next(db, QStringLiteral("level_orders"), now.date());
    if (!number)
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO level_orders (seq, id, account, kind, from_level, "
                                  "to_level, price, voucher, created_at)"
                                  " VALUES (?,?,?,?,?,?,?,?,?)"));
    // A null voucher, as upgrade passes, is stored as an empty string, the same as an empty code
    // from openProfessional.
    return execBound(insert, {number->seq, number->id, account, kind, from, to, price,
                              voucher.isNull() ? QStringLiteral("") : voucher,
                              DemoDatabase::timeText(now)});
}

// Fills entry.id and entry.creditedAt; the day column written here is what claimSignIn matches to
// refuse a second claim on the same day.
bool insertSignIn(QSqlDatabase db, const QString& account, SignInEntry& entry, const QDateTime& at)
{
    const auto number = OrderNumber::next(db, QStringLiteral("sign_ins"), at.date());
    if (!number)
        return false;
    entry.id = number->id;
    entry.creditedAt = DemoDatabase::timeText(at);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO sign_ins (seq, id, account, method, terminal, amount, day, credited_at)"
        " VALUES (?,?,?,?,?,?,?,?)"));
    return execBound(insert, {number->seq, entry.id, account, entry.method, entry.terminal,
                              entry.amount, dayText(at.date()), entry.creditedAt});
}

// Which seeded account gets history, whether its newest record falls today or yesterday, and
// whether its records are automatic.
struct HistorySpec
{
    const char* account;
    bool today;
    bool automatic;
};

} // namespace

int MembershipStore::levelRank(const QString& level)
{
    // indexOf gives -1 for an unknown level, so the +1 turns that into rank 0; 个人专业版 is rank 2.
    return int(LevelNames.indexOf(level)) + 1;
}

qint64 MembershipStore::levelPrice(const QString& level)
{
    const int rank = levelRank(level);
    // Rank 2 reads LevelCents[1], 99000; an unknown level costs 0 instead of reading index -1.
    return rank == 0 ? 0 : LevelCents[rank - 1];
}

bool MembershipStore::seed(DemoDatabase& database)
{
    QSqlDatabase db = database.connection();
    // The whole seed is one transaction; any failed step returns before commit.
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return false;

    // The task codes the seed gave the accounts are their vouchers.
    QSqlQuery owners(db);
    if (!owners.exec(QStringLiteral(
            "SELECT name, task_codes FROM accounts WHERE task_codes <> '' ORDER BY name")))
        return false;
    // task_codes holds codes separated by '#', with empty pieces skipped; each code becomes an
    // unused voucher owned by that account.
    while (owners.next()) {
        const QString owner = owners.value(0).toString();
        for (const QString& code :
             owners.value(1).toString().split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO vouchers (code, owner) VALUES (?, ?)"));
            if (!execBound(insert, {code, owner}))
                return false;
        }
    }
    // Two ownerless vouchers: the free one has an empty used_by, so voucherUsable accepts it; the
    // used one is marked as spent by demo3.
    QSqlQuery loose(db);
    loose.prepare(QStringLiteral(
        "INSERT INTO vouchers (code, owner, used_by, used_at) VALUES (?, NULL, '', ''),"
        " (?, NULL, 'demo3', ?)"));
    if (!execBound(loose, {freeVoucher(), usedVoucher(), QStringLiteral("2024-05-20 14:30:00")}))
        return false;

    // Sign-in history, one record a day up to today or yesterday, as many as the account's
    // sign-in count and adding up to its sign-in income: demo2 fills the records grid, demo1
    // has none. The best day is worked out from it.
    const HistorySpec specs[] = {
        {"demo2", true, false},
        {"demo3", true, true},
        {"demo4", false, true},
        {"demo5", false, false},
    };
    const QDate today = QDate::currentDate();
    for (const HistorySpec& spec : specs) {
        const QString account = QString::fromLatin1(spec.account);
        QSqlQuery figures(db);
        figures.prepare(
            QStringLiteral("SELECT sign_in_count, sign_in_income FROM accounts WHERE name = ?"));
        if (!execBound(figures, {account}) || !figures.next())
            return false;
        const int days = figures.value(0).toInt();
        const qint64 income = figures.value(1).toLongLong();
        if (days <= 0)
            continue;
        // Example: 3 days and 1000 cents give share 333 and rest 1; the records are 333+5+1=339,
        // 333-5=328 and the unpaired last 333, adding up to 1000.
        const qint64 share = income / days;
        qint64 rest = income - share * days;
        qint64 best = 0;
        QString bestDay = QStringLiteral("无");
        const int newest = spec.today ? 0 : 1;
        for (int i = 0; i < days; ++i) {
            // i = 0 is the oldest record: with 3 days and newest 0 the offsets back are 2, 1, 0.
            const int back = newest + days - 1 - i;
            SignInEntry entry;
            entry.method = spec.automatic ? Automatic : Manual;
            entry.terminal = spec.automatic ? QStringLiteral("系统") : QStringLiteral("PC");
            // Alternating a little above and below the share; pairs cancel out.
            const bool unpaired = days % 2 == 1 && i == days - 1;
            entry.amount = share + (unpaired ? 0 : (i % 2 == 0 ? 5 : -5));
            if (rest > 0) {
                ++entry.amount;
                --rest;
            }
            // Automatic records fall in the 08:00 hour; manual ones spread over hours 10 to 18.
            const QTime time = spec.automatic ? QTime(8, (i * 7) % 50, (i * 13) % 60)
                                              : QTime(10 + i % 9, (i * 13) % 60, (i * 29) % 60);
            const QDate day = today.addDays(-back);
            if (!insertSignIn(db, account, entry, QDateTime(day, time)))
                return false;
            // Strict > keeps the earliest day among equal highest amounts.
            if (entry.amount > best) {
                best = entry.amount;
                bestDay = dayText(day);
            }
        }
        QSqlQuery stat(db);
        stat.prepare(QStringLiteral(
            "UPDATE accounts SET sign_in_stat_amount = ?, sign_in_stat_note = ? WHERE name = ?"));
        if (!execBound(stat, {Cents::text(best), bestDay, account}))
            return false;
    }
    // demo1 ends with no history, so its figures are zeroed after the loop whatever the accounts
    // seed gave it.
    QSqlQuery none(db);
    if (!none.exec(QStringLiteral(
            "UPDATE accounts SET sign_in_count = 0, sign_in_income = 0,"
            " sign_in_stat_amount = '0', sign_in_stat_note = '无' WHERE name = 'demo1'")))
        return false;
    return transaction.commit();
}

MembershipStore::MembershipStore(DemoDatabase* database) : m_database(database) {}

bool MembershipStore::voucherUsable(const QString& code) const
{
    if (code.isEmpty())
        return false;
    QSqlQuery query(m_database->connection());
    // A voucher is usable while used_by is empty, whoever owns it.
    query.prepare(QStringLiteral("SELECT 1 FROM vouchers WHERE code = ? AND used_by = ''"));
    return execBound(query, {code}) && query.next();
}

MembershipStore::Result MembershipStore::openProfessional(const QString& account,
                                                          const QString& voucher)
{
    QSqlDatabase db = m_database->connection();
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return Result::Failed;
    const auto row = readAccount(db, account);
    if (!row)
        return Result::UnknownAccount;
    // Only the lowest level can open; any other level, unknown ones included, gives WrongLevel.
    if (row->level != LevelNames.at(0))
        return Result::WrongLevel;
    const QString target = LevelNames.at(1);
    qint64 price = levelPrice(target);
    const QDateTime now = QDateTime::currentDateTime();
    if (!voucher.isEmpty()) {
        QSqlQuery spend(db);
        // Once spent, used_by is no longer empty, so the same code matches no row; zero rows
        // changed means the code is unknown or already spent.
        spend.prepare(QStringLiteral(
            "UPDATE vouchers SET used_by = ?, used_at = ? WHERE code = ? AND used_by = ''"));
        if (!execBound(spend, {account, DemoDatabase::timeText(now), voucher}))
            return Result::Failed;
        if (spend.numRowsAffected() != 1)
            return Result::VoucherInvalid;
        // With a voucher the price is 99000 - 30000 = 69000 cents.
        price -= VoucherCents;
    }
    // The balance test uses the funds read in this transaction and runs after the voucher update,
    // returning before commit when it fails.
    if (row->funds < price)
        return Result::BalanceTooLow;
    QSqlQuery raise(db);
    raise.prepare(
        QStringLiteral("UPDATE accounts SET level = ?, funds = funds - ? WHERE name = ?"));
    // Level, order row and task vouchers are written together; if any step fails the transaction
    // is not committed.
    if (!execBound(raise, {target, price, account}) ||
        !recordLevelOrder(db, account, QStringLiteral("开通"), row->level, target, price,
                          voucher) ||
        !grantTaskVouchers(db, account))
        return Result::Failed;
    return transaction.commit() ? Result::Done : Result::Failed;
}

MembershipStore::Result MembershipStore::upgrade(const QString& account, const QString& target)
{
    QSqlDatabase db = m_database->connection();
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return Result::Failed;
    const auto row = readAccount(db, account);
    if (!row)
        return Result::UnknownAccount;
    const int from = levelRank(row->level);
    const int to = levelRank(target);
    // Only upward, only to an enterprise level, and only once the account has opened.
    if (from < 2 || to < 3 || to <= from)
        return Result::WrongLevel;
    // From 个人专业版 to 企业标准版 the fee is 259000 - 99000 = 160000 cents.
    const qint64 fee = levelPrice(target) - levelPrice(row->level);
    if (row->funds < fee)
        return Result::BalanceTooLow;
    QSqlQuery raise(db);
    raise.prepare(
        QStringLiteral("UPDATE accounts SET level = ?, funds = funds - ? WHERE name = ?"));
    if (!execBound(raise, {target, fee, account}) ||
        !recordLevelOrder(db, account, QStringLiteral("升级"), row->level, target, fee,
                          QString()) ||
        !grantTaskVouchers(db, account))
        return Result::Failed;
    return transaction.commit() ? Result::Done : Result::Failed;
}

MembershipStore::Result MembershipStore::claimSignIn(const QString& account,
                                                     const QString& terminal, SignInEntry* entry,
                                                     qint64* newCredit)
{
    QSqlDatabase db = m_database->connection();
    SqlTransaction transaction(db);
    if (!transaction.isOpen())
        return Result::Failed;
    const auto row = readAccount(db, account);
    if (!row)
        return Result::UnknownAccount;
    if (levelRank(row->level) < 2)
        return Result::WrongLevel;
    const QDateTime now = QDateTime::currentDateTime();
    QSqlQuery taken(db);
    // This test runs before the availability test, so a second claim on the same day reports
    // AlreadyClaimed even when the sign-in is switched off.
    taken.prepare(QStringLiteral("SELECT 1 FROM sign_ins WHERE account = ? AND day = ?"));
    if (!execBound(taken, {account, dayText(now.date())}))
        return Result::Failed;
    if (taken.next())
        return Result::AlreadyClaimed;
    const qint64 amount = Cents::parse(row->amount).value_or(0);
    // Automatic accounts cannot claim by hand; a missing, unparsable or non-positive amount also
    // gives NotAvailable.
    if (!row->available || row->automatic || amount <= 0)
        return Result::NotAvailable;

    SignInEntry credited;
    credited.method = Manual;
    credited.terminal = terminal;
    credited.amount = amount;
    if (!insertSignIn(db, account, credited, now))
        return Result::Failed;
    // Only an amount strictly above the recorded best replaces the best amount and its day.
    const bool best = amount > row->statCents;
    QSqlQuery credit(db);
    credit.prepare(QStringLiteral(
        "UPDATE accounts SET credit = credit + ?, signed_in_today = 1, sign_in_count = "
        "sign_in_count + 1,"
        " sign_in_income = sign_in_income + ?,"
        " sign_in_stat_amount = CASE WHEN ? THEN ? ELSE sign_in_stat_amount END,"
        " sign_in_stat_note = CASE WHEN ? THEN ? ELSE sign_in_stat_note END WHERE name = ?"));
    // The booleans bind as 0 or 1 to the CASE conditions, so the best fields keep their values
    // when best is false.
    if (!execBound(credit, {amount, amount, int(best), Cents::text(amount), int(best),
                            dayText(now.date()), account}))
        return Result::Failed;
    if (!transaction.commit())
        return Result::Failed;
    // The outputs are written only after a successful commit; either pointer may be null.
    if (entry)
        *entry = credited;
    // The new credit is the value read at the start plus the amount, both within this transaction.
    if (newCredit)
        *newCredit = row->credit + amount;
    return Result::Done;
}

MembershipStore::Result MembershipStore::setAutoSignIn(const QString& account, bool automatic)
{
    QSqlDatabase db = m_database->connection();
    const auto row = readAccount(db, account);
    if (!row)
        return Result::UnknownAccount;
    // Every level but the lowest has the sign-in; the automatic mode is for the enterprise levels.
    const int rank = levelRank(row->level);
    // Turning automatic off needs rank 2 or more; turning it on needs rank 3 or more.
    if (rank < 2 || (automatic && rank < 3))
        return Result::WrongLevel;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE accounts SET auto_sign_in = ? WHERE name = ?"));
    return execBound(update, {int(automatic), account}) ? Result::Done : Result::Failed;
}

QList<SignInEntry> MembershipStore::latestSignIns(const QString& account, int limit) const
{
    QList<SignInEntry> entries;
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT id, method, terminal, amount, credited_at FROM sign_ins"
                                 " WHERE account = ? ORDER BY credited_at DESC, seq DESC LIMIT ?"));
    if (!execBound(query, {account, limit}))
        return entries;
    while (query.next()) {
        SignInEntry entry;
        entry.id = query.value(0).toString();
        entry.method = query.value(1).toString();
        entry.terminal = query.value(2).toString();
        entry.amount = query.value(3).toLongLong();
        entry.creditedAt = query.value(4).toString();
        entries.append(entry);
    }
    return entries;
}

QList<MembershipStore::LevelOrder> MembershipStore::levelOrders(const QString& account) const
{
    QList<LevelOrder> orders;
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT id, kind, from_level, to_level, price, created_at"
                                 " FROM level_orders WHERE account = ? ORDER BY seq DESC"));
    if (!execBound(query, {account}))
        return orders;
    while (query.next()) {
        LevelOrder order;
        order.id = query.value(0).toString();
        order.kind = query.value(1).toString();
        order.fromLevel = query.value(2).toString();
        order.toLevel = query.value(3).toString();
        order.price = query.value(4).toLongLong();
        order.createdAt = query.value(5).toString();
        orders.append(order);
    }
    return orders;
}
