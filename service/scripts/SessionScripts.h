#pragma once

#include "scripts/ScriptOutcome.h"

#include <QString>
#include <QStringList>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;
struct AccountRecord;

// denglu.php (login), shuaxin.php (refresh) and zx.php (logout).
class SessionScripts
{
public:
    explicit SessionScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    ScriptOutcome login(const ScriptCall& call) const;
    static ScriptOutcome refresh(const ScriptCall& call);

    static QString clientVersion() { return QStringLiteral("2.35"); }

    // The 36 fields of a successful login and the 16 of a successful refresh.
    static QStringList loginFields(const AccountRecord& account);
    static QStringList refreshFields(const AccountRecord& account);

private:
    DemoDatabase* m_database;
};
