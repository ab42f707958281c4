/*
 * Holds the single ordered table of account columns. Each entry pairs a SQL name and definition
 * with a getter and a setter bound to one AccountRecord member pointer. names, definitions, values
 * and read all walk that table in the same order. So a SELECT built from names() lines up with
 * read(), and an INSERT built from names() lines up with values(). A stored member is added by one
 * more column() line in all(), and its position there fixes its place in every query.
 */
#include "stores/AccountColumns.h"

#include <QSqlQuery>

#include <type_traits>

namespace {

// Booleans are written as int 0/1 and read back with toInt() != 0, so any nonzero stored value
// reads as true. Every other type goes through QVariant::fromValue and value<T>, which converts
// the driver's value to the member's type, for example an integer column to qint64.
template <typename T>
AccountColumns::Column column(const char* name, const char* definition, T AccountRecord::*member)
{
    return {QString::fromLatin1(name), QString::fromUtf8(definition),
            [member](const AccountRecord& a) -> QVariant {
                if constexpr (std::is_same_v<T, bool>)
                    return int(a.*member);
                else
                    return QVariant::fromValue(a.*member);
            },
            [member](AccountRecord& a, const QVariant& value) {
                if constexpr (std::is_same_v<T, bool>)
                    a.*member = value.toInt() != 0;
                else
                    a.*member = value.value<T>();
            }};
}

} // namespace

const QList<AccountColumns::Column>& AccountColumns::all()
{
    using A = AccountRecord;
    // The list is built once, on the first call, and the same instance is returned afterwards. Its
    // 32 entries fix the column order that read() relies on when it assigns by position.
    static const QList<Column> columns = {
        column("name", "TEXT PRIMARY KEY NOT NULL", &A::name),
        column("level", "TEXT NOT NULL", &A::level),
        column("funds", "INTEGER NOT NULL DEFAULT 0", &A::funds),
        column("frozen", "INTEGER NOT NULL DEFAULT 0", &A::frozen),
        column("withdrawing", "INTEGER NOT NULL DEFAULT 0", &A::withdrawing),
        column("credit", "INTEGER NOT NULL DEFAULT 0", &A::credit),
        column("outgoing", "INTEGER NOT NULL DEFAULT 0", &A::outgoing),
        column("real_name", "TEXT NOT NULL DEFAULT ''", &A::realName),
        column("phone", "TEXT NOT NULL DEFAULT ''", &A::phone),
        column("bank_name", "TEXT NOT NULL DEFAULT ''", &A::bankName),
        column("bank_card", "TEXT NOT NULL DEFAULT ''", &A::bankCard),
        column("bank_remark", "TEXT NOT NULL DEFAULT ''", &A::bankRemark),
        column("sign_in_available", "INTEGER NOT NULL DEFAULT 0", &A::signInAvailable),
        column("tools_locked", "INTEGER NOT NULL DEFAULT 0", &A::toolsLocked),
        column("signed_in_today", "INTEGER NOT NULL DEFAULT 0", &A::signedInToday),
        column("auto_sign_in", "INTEGER NOT NULL DEFAULT 0", &A::autoSignIn),
        column("sign_in_count", "INTEGER NOT NULL DEFAULT 0", &A::signInCount),
        column("sign_in_income", "INTEGER NOT NULL DEFAULT 0", &A::signInIncome),
        column("withdrawal_due", "TEXT NOT NULL DEFAULT ''", &A::withdrawalDue),
        column("task_codes", "TEXT NOT NULL DEFAULT ''", &A::taskCodes),
        column("task_count", "TEXT NOT NULL DEFAULT '0'", &A::taskCount),
        column("pc_shop_url", "TEXT NOT NULL DEFAULT '无'", &A::pcShopUrl),
        column("wap_shop_url", "TEXT NOT NULL DEFAULT '无'", &A::wapShopUrl),
        column("android_app_url", "TEXT NOT NULL DEFAULT '无'", &A::androidAppUrl),
        column("ios_app_url", "TEXT NOT NULL DEFAULT '无'", &A::iosAppUrl),
        column("sign_in_amount", "TEXT NOT NULL DEFAULT '0.00'", &A::signInAmount),
        column("registered_on", "TEXT NOT NULL DEFAULT ''", &A::registeredOn),
        column("sign_in_stat_amount", "TEXT NOT NULL DEFAULT '0'", &A::signInStatAmount),
        column("sign_in_stat_note", "TEXT NOT NULL DEFAULT '无'", &A::signInStatNote),
        column("mood", "TEXT NOT NULL DEFAULT ''", &A::mood),
        column("contact_name", "TEXT NOT NULL DEFAULT ''", &A::contactName),
        column("contact", "TEXT NOT NULL DEFAULT ''", &A::contact)};
    return columns;
}

QString AccountColumns::names()
{
    QStringList list;
    for (const Column& c : all())
        list << c.name;
    // The result is only as valid as the column names are plain identifiers; they are pasted into
    // SQL text, not bound.
    return list.join(QStringLiteral(", "));
}

QString AccountColumns::definitions()
{
    QStringList list;
    for (const Column& c : all())
        list << c.name + QLatin1Char(' ') + c.definition;
    return list.join(QStringLiteral(", "));
}

QVariantList AccountColumns::values(const AccountRecord& account)
{
    // The values come out in all() order, with booleans already turned into ints. The result holds
    // one value per column, ready for positional binding.
    QVariantList list;
    list.reserve(all().size());
    for (const Column& c : all())
        list << c.get(account);
    return list;
}

int AccountColumns::read(const QSqlQuery& query, AccountRecord* account, int first)
{
    // The query must be positioned on a row, and account must not be null. For example, first = 2
    // reads columns 2 to 33 and returns 34, so the caller can go on reading the columns after
    // them.
    int i = first;
    for (const Column& c : all())
        c.set(*account, query.value(i++));
    return i;
}
