/*
 * Registers the two password changes of a logged-in account. Each handler runs its checks in a
 * fixed order: format through CredentialRules, then comparisons with the other passwords, then the
 * write through DemoDatabase. The first check that fails decides the reply, and the database is
 * written only if every check passes.
 */
#include "scripts/PasswordScripts.h"

#include "scripts/ScriptRegistry.h"
#include "stores/DemoDatabase.h"

#include "session/core/CredentialRules.h"

namespace {

// Every verdict other than Acceptable counts as a rejection.
bool passwordAccepted(CredentialRules::Verdict verdict)
{
    return verdict == CredentialRules::Verdict::Acceptable;
}

} // namespace

PasswordScripts::PasswordScripts(DemoDatabase* database) : m_database(database) {}

void PasswordScripts::registerInto(ScriptRegistry& registry)
{
    // The new login password must differ from the pay password: it is compared with it.
    registry.add({.name = QStringLiteral("xgmm.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .payPasswordField = 2,
                  .payPasswordChecked = false,
                  .run = [this](const ScriptCall& c) { return changeLoginPassword(c); }});
    // Field 2 is the current pay password; the handler compares the new one with field 1 and field
    // 2.
    registry.add({.name = QStringLiteral("xgzfmm.php"),
                  .fields = 4,
                  .loggedIn = true,
                  .payPasswordField = 2,
                  .run = [this](const ScriptCall& c) { return changePayPassword(c); }});
}

// Fields: account, current login password, new login password.
ScriptOutcome PasswordScripts::changeLoginPassword(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString& current = call.fields.at(1);
    const QString& replacement = call.fields.at(2);
    // Format is checked first, so a malformed password never reaches the database.
    if (!passwordAccepted(CredentialRules::loginPassword(replacement)))
        return {QStringLiteral("新密码格式不正确"), name, {}};
    if (replacement == current)
        return {QStringLiteral("新密码不能与原密码相同"), name, {}};
    // A true result means the new login password matches the stored pay password, which is
    // refused.
    if (m_database->checkPayPassword(name, replacement))
        return {QStringLiteral("登录密码与支付密码不能相同"), name, {}};
    // A failed write gets the generic retry reply rather than a specific reason.
    if (!m_database->setLoginPassword(name, replacement))
        return {QStringLiteral("修改失败,请稍后重试"), name, {}};
    return {QStringLiteral("成功"), name, {}};
}

// Fields: account, login password, current pay password, new pay password.
ScriptOutcome PasswordScripts::changePayPassword(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString& loginPassword = call.fields.at(1);
    const QString& current = call.fields.at(2);
    const QString& replacement = call.fields.at(3);
    if (!passwordAccepted(CredentialRules::payPassword(replacement)))
        return {QStringLiteral("新支付密码格式不正确"), name, {}};
    // This compares with the login password as sent in field 1; it makes no database read.
    if (replacement == loginPassword)
        return {QStringLiteral("支付密码不能与登录密码相同"), name, {}};
    if (replacement == current)
        return {QStringLiteral("新密码不能与原密码相同"), name, {}};
    // Reached only after every check has passed.
    if (!m_database->setPayPassword(name, replacement))
        return {QStringLiteral("修改失败,请稍后重试"), name, {}};
    return {QStringLiteral("成功"), name, {}};
}
