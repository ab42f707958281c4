#pragma once

#include "ScriptOutcome.h"

#include <QString>
#include <QStringList>

class DemoDatabase;
class ScriptRegistry;
struct AccountRecord;

// denglu.php (login), shuaxin.php (refresh) and zx.php (logout).
class AccountScripts
{
public:
    explicit AccountScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    ScriptOutcome login(const QStringList& fields) const;
    ScriptOutcome refresh(const QStringList& fields) const;
    ScriptOutcome logout(const QStringList& fields) const;

    static QString clientVersion() { return QStringLiteral("2.35"); }
    // Answer to a request whose account or login password does not match.
    static QString badCredentialsReply() { return QStringLiteral("账户或登录密码有误"); }
    static QString fieldCountReply() { return QStringLiteral("请求字段数量不符"); }

    // The 36 fields of a successful login and the 16 of a successful refresh.
    static QStringList loginFields(const AccountRecord& account);
    static QStringList refreshFields(const AccountRecord& account);

private:
    DemoDatabase* m_database;
};
