/*
 * Registers the login, refresh and logout scripts with the registry and builds the reply field
 * lists of login and refresh from an account record. For refresh and logout the registry checks
 * the field count and the credentials before the handler runs. Login checks only the field count
 * through the registry, then checks the version itself and authenticates against the database held
 * since construction. Successful replies join the list from loginFields or refreshFields, with
 * amounts in Cents::text form and booleans in flag form. The login row's handler captures `this`,
 * so this object must outlive the registry's use of it.
 */
#include "scripts/SessionScripts.h"

#include "scripts/ScriptRegistry.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"

#include "protocol/RequestFrame.h"

namespace {

// Booleans travel in replies as "1" or "0".
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SessionScripts::SessionScripts(DemoDatabase* database) : m_database(database) {}

// Refresh and logout capture nothing. Logout reads no database and answers "成功" with the account
// name once the registry has accepted the credentials.
void SessionScripts::registerInto(ScriptRegistry& registry)
{
    // The login checks the version before the password and answers a failure its own way.
    registry.add({.name = QStringLiteral("denglu.php"),
                  .fields = 4,
                  .run = [this](const ScriptCall& c) { return login(c); }});
    registry.add({.name = QStringLiteral("shuaxin.php"),
                  .fields = 2,
                  .loggedIn = true,
                  .run = [](const ScriptCall& c) { return refresh(c); }});
    registry.add({.name = QStringLiteral("zx.php"),
                  .fields = 2,
                  .loggedIn = true,
                  .run = [](const ScriptCall& c) {
                      return ScriptOutcome{QStringLiteral("成功"), c.name(), {}};
                  }});
}

// The client reads these fields by position, so order is part of the reply. Position 13 is
// derived: "1" when a card number is stored. Position 15 is always "0". For example, funds of
// 123450 cents become "1234.50".
QStringList SessionScripts::loginFields(const AccountRecord& a)
{
    return {QStringLiteral("登录成功"),
            a.name,
            a.level,
            Cents::text(a.funds),
            Cents::text(a.frozen),
            Cents::text(a.withdrawing),
            Cents::text(a.credit),
            Cents::text(a.outgoing),
            a.realName,
            a.phone,
            a.bankName,
            a.bankCard,
            flag(!a.bankCard.isEmpty()),
            flag(a.signInAvailable),
            QStringLiteral("0"),
            flag(a.toolsLocked),
            flag(a.signedInToday),
            flag(a.autoSignIn),
            QString::number(a.signInCount),
            Cents::text(a.signInIncome),
            a.bankRemark,
            a.withdrawalDue,
            a.taskCodes,
            a.taskCount,
            a.pcShopUrl,
            a.wapShopUrl,
            a.androidAppUrl,
            a.iosAppUrl,
            a.signInAmount,
            a.registeredOn,
            a.signInStatAmount,
            a.signInStatNote,
            flag(a.hasAvatar),
            a.mood,
            a.contactName,
            a.contact};
}

// Position 10 is the same fixed "0" as position 15 of a login reply. The other fields here also
// appear in loginFields.
QStringList SessionScripts::refreshFields(const AccountRecord& a)
{
    return {QStringLiteral("刷新成功"),
            a.name,
            a.level,
            Cents::text(a.funds),
            Cents::text(a.frozen),
            Cents::text(a.withdrawing),
            Cents::text(a.credit),
            Cents::text(a.outgoing),
            flag(a.signInAvailable),
            QStringLiteral("0"),
            flag(a.signedInToday),
            flag(a.autoSignIn),
            QString::number(a.signInCount),
            Cents::text(a.signInIncome),
            a.withdrawalDue,
            a.signInAmount};
}

// Fields: account, login password, client version, "PC".
ScriptOutcome SessionScripts::login(const ScriptCall& call) const
{
    const QString name = call.name();
    // Index 2 exists because the registry demands exactly 4 fields. A wrong version is answered
    // before the password is looked at, and the database is not touched.
    if (call.fields.at(2) != clientVersion())
        return {QStringLiteral("版本不正确"), name, {}};
    // A failed authentication leaves the third part of the outcome empty, as the version failure
    // does.
    const auto account = m_database->authenticate(name, call.fields.at(1));
    if (!account)
        return {QStringLiteral("登录失败"), name, {}};
    return {ScriptOutcome::joined(loginFields(*account)), name, QStringLiteral("登录成功")};
}

// Fields: account, login password (checked by the registry).
ScriptOutcome SessionScripts::refresh(const ScriptCall& call)
{
    // call.account is filled only for loggedIn rows, so this dereference depends on the row
    // keeping loggedIn = true.
    return {ScriptOutcome::joined(refreshFields(*call.account)), call.account->name,
            QStringLiteral("刷新成功")};
}
