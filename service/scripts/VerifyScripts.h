#pragma once

#include "scripts/ScriptOutcome.h"
#include "stores/VerifyLedger.h"

#include <QString>
#include <QStringList>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;
struct AccountRecord;

// bianminchaxun.php: the paid verification queries (ID card, mobile number and bank card
// three-element checks, enterprise registration lookup). A query that finds a result
// costs 2.00 credit points; every query is kept in the ledger.
class VerifyScripts
{
public:
    static constexpr qint64 QueryPriceCents = 200;

    explicit VerifyScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    // After the shared checks: `account` is the logged-in account.
    ScriptOutcome query(const ScriptCall& call);

    const VerifyLedger& ledger() const { return m_ledger; }

    static QString levelRefusedReply() { return QStringLiteral("当前级别不能使用该功能"); }
    // The photo as it travels: Base64 with a backslash before every "/" and CR LF after
    // every 76 characters.
    static QString escapedPhoto(const QByteArray& imageBytes);

private:
    ScriptOutcome idCheck(const QString& account, const QStringList& fields);
    ScriptOutcome phoneCheck(const QString& account, const QStringList& fields);
    ScriptOutcome bankCheck(const QString& account, const QStringList& fields);
    ScriptOutcome enterpriseLookup(const QString& account, const QStringList& fields);
    // Records a query without charge and answers reply.
    ScriptOutcome uncharged(VerifyLedger::Entry entry, const QString& reply);
    // Charges and records a found result; answers head + the new credit balance (+ tail).
    ScriptOutcome charged(VerifyLedger::Entry entry, const QStringList& head);

    VerifyLedger m_ledger;
};
