/*
 * Registers six membership scripts with the registry, each with a field count, a login requirement
 * and, for most, a check on the form of the fields, and binds each to a handler on this object.
 * After the registry's shared checks pass, a handler passes the fields to MembershipStore and
 * turns its Result into a reply. Each handler answers WrongLevel itself, because that text differs
 * per script, and leaves the other results to refusalFor. The sign-in, mode and records scripts
 * build their own success reply from several joined values and pass 成功 as the third value as well.
 */
#include "scripts/MembershipScripts.h"

#include "scripts/ScriptRegistry.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"

#include "protocol/RequestFrame.h"

namespace {

// Used both as the bare success reply and as the third value of the richer success outcomes.
const QString Success = QStringLiteral("成功");

} // namespace

MembershipScripts::MembershipScripts(DemoDatabase* database) : m_store(database) {}

// A request whose fixed words or values are wrong is answered like a wrong field count.
void MembershipScripts::registerInto(ScriptRegistry& registry)
{
    // There is no wellFormed test, so any voucher text reaches checkVoucher.
    registry.add({.name = QStringLiteral("yanzhengdyj.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return checkVoucher(c); }});
    // Field 2, the voucher or "wu", is not checked here; only the literal "kt" in field 3 is.
    registry.add(
        {.name = QStringLiteral("kaitong.php"),
         .fields = 4,
         .loggedIn = true,
         .wellFormed = [](const QStringList& f) { return f.at(3) == QStringLiteral("kt"); },
         .run = [this](const ScriptCall& c) { return openLevel(c); }});
    registry.add(
        {.name = QStringLiteral("shengji.php"),
         .fields = 4,
         .loggedIn = true,
         .wellFormed = [](const QStringList& f) { return f.at(2) == QStringLiteral("升级"); },
         .run = [this](const ScriptCall& c) { return upgradeLevel(c); }});
    // Only a non-empty terminal is required; its value is passed to the store unchanged.
    registry.add({.name = QStringLiteral("qiandao.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .wellFormed = [](const QStringList& f) { return !f.at(2).isEmpty(); },
                  .run = [this](const ScriptCall& c) { return claimSignIn(c); }});
    registry.add({.name = QStringLiteral("moshi.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .wellFormed =
                      [](const QStringList& f) {
                          // Because only "0" and "1" pass, setMode can treat anything other than
                          // "1" as manual.
                          return f.at(2) == QStringLiteral("0") || f.at(2) == QStringLiteral("1");
                      },
                  .run = [this](const ScriptCall& c) { return setMode(c); }});
    // Only the credentials are sent, so the count is two.
    registry.add({.name = QStringLiteral("qiandaojilu.php"),
                  .fields = 2,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return signInRecords(c); }});
}

// WrongLevel has no case here and falls to the default, so callers must test it first or it is
// answered with unavailableReply. Done returns a bare 成功 with no third value, which suits
// openLevel and upgradeLevel.
ScriptOutcome MembershipScripts::refusalFor(MembershipStore::Result result,
                                            const QString& account) const
{
    using Result = MembershipStore::Result;
    switch (result) {
    case Result::Done:
        return {Success, account, {}};
    case Result::UnknownAccount:
        return {ScriptRegistry::badCredentialsReply(), account, {}};
    case Result::VoucherInvalid:
        return {voucherInvalidReply(), account, {}};
    case Result::BalanceTooLow:
        return {fundsTooLowReply(), account, {}};
    case Result::AlreadyClaimed:
        return {claimedAlreadyReply(), account, {}};
    case Result::NotAvailable:
        return {nothingToClaimReply(), account, {}};
    default: // the level, a failed transaction, or a refusal of another store
        break;
    }
    return {unavailableReply(), account, {}};
}

// Fields: account, login password, voucher code.
ScriptOutcome MembershipScripts::checkVoucher(const ScriptCall& call) const
{
    const QString name = call.name();
    // This only asks the store whether the code is usable and answers 成功 or 失败, without going
    // through refusalFor.
    return {m_store.voucherUsable(call.fields.at(2)) ? Success : QStringLiteral("失败"), name, {}};
}

// Fields: account, login password, voucher code or "wu", "kt".
ScriptOutcome MembershipScripts::openLevel(const ScriptCall& call)
{
    const QString name = call.name();
    // "wu" means no voucher and becomes an empty string for the store; any other text is passed on
    // as the code.
    const QString voucher =
        call.fields.at(2) == QStringLiteral("wu") ? QString() : call.fields.at(2);
    const auto result = m_store.openProfessional(name, voucher);
    // For opening, WrongLevel is answered as already opened at this level or higher.
    if (result == MembershipStore::Result::WrongLevel)
        return {openedAlreadyReply(), name, {}};
    return refusalFor(result, name);
}

// Fields: account, login password, "升级", target level.
ScriptOutcome MembershipScripts::upgradeLevel(const ScriptCall& call)
{
    const QString name = call.name();
    // The target level is passed on as the raw text of field 3.
    const auto result = m_store.upgrade(name, call.fields.at(3));
    if (result == MembershipStore::Result::WrongLevel)
        return {upgradeRefusedReply(), name, {}};
    return refusalFor(result, name);
}

// Fields: account, login password, terminal ("PC").
// Success: 成功, new credit, amount, record number, time credited.
ScriptOutcome MembershipScripts::claimSignIn(const ScriptCall& call)
{
    const QString name = call.name();
    SignInEntry entry;
    qint64 credit = 0;
    // The store fills entry and credit through the pointers; they are read only after Done.
    const auto result = m_store.claimSignIn(name, call.fields.at(2), &entry, &credit);
    if (result == MembershipStore::Result::WrongLevel)
        return {noSignInForLevelReply(), name, {}};
    if (result != MembershipStore::Result::Done)
        return refusalFor(result, name);
    // Reply order: 成功, new credit, amount credited, record id, time credited.
    return {ScriptOutcome::joined({Success, Cents::text(credit), Cents::text(entry.amount),
                                   entry.id, entry.creditedAt}),
            name, Success};
}

// Fields: account, login password, "0" (manual) or "1" (automatic). Success: 成功, the mode.
ScriptOutcome MembershipScripts::setMode(const ScriptCall& call)
{
    const QString name = call.name();
    // The bool is true only for "1", which means automatic.
    const auto result = m_store.setAutoSignIn(name, call.fields.at(2) == QStringLiteral("1"));
    if (result == MembershipStore::Result::WrongLevel)
        return {modeRefusedReply(), name, {}};
    if (result != MembershipStore::Result::Done)
        return refusalFor(result, name);
    // Echoes the mode text from field 2 back to the caller.
    return {ScriptOutcome::joined({Success, call.fields.at(2)}), name, Success};
}

// Fields: account, login password. Success: 成功, count, income, best day's amount, its
// date, then "无记录" or the newest records joined by "*&*".
ScriptOutcome MembershipScripts::signInRecords(const ScriptCall& call) const
{
    // The totals come from the account record carried by the call, and only the record list is
    // read from the store.
    const QString& name = call.account->name;
    QStringList records;
    // Up to RecordLimit (10) records, each given as id#method#terminal#amount#time.
    for (const SignInEntry& entry : m_store.latestSignIns(name, RecordLimit)) {
        records << QStringList{entry.id, entry.method, entry.terminal, Cents::text(entry.amount),
                               entry.creditedAt}
                       .join(QLatin1Char('#'));
    }
    // Two records give "r1*&*r2" in the last position; none gives 无记录.
    return {ScriptOutcome::joined({Success, QString::number(call.account->signInCount),
                                   Cents::text(call.account->signInIncome),
                                   call.account->signInStatAmount, call.account->signInStatNote,
                                   records.isEmpty() ? QStringLiteral("无记录")
                                                     : records.join(QStringLiteral("*&*"))}),
            name, Success};
}
