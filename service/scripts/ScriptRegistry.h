#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "scripts/ScriptOutcome.h"
#include "stores/AccountRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoDatabase;

// What a script's handler is given once the shared checks passed.
struct ScriptCall
{
    const QStringList& fields; // the request fields after the tag, without the digest
    const HttpRequest& request;
    DemoDatabase* database; // a query worker's own connection for read-only scripts
    // loggedIn scripts: the account whose name and login password the request carries.
    std::optional<AccountRecord> account;

    QString name() const { return fields.value(0); }
};

// One service script as registered: the checks every script shares, run by the registry in
// this order before the handler, and the handler itself.
//  1. field count (`fields`, or at least `kindField` + 1 fields for scripts with kinds) and
//     `wellFormed` -> "请求字段数量不符"
//  2. loggedIn: account (field 0) and login password (field 1) -> "账户或登录密码有误"
//  3. kinds: the kind in `kindField` must be known (`unknownKind`) and the request must have
//     that kind's field count -> "请求字段数量不符"
//  4. payPasswordField, when payPasswordChecked: the account's pay password -> "失败"
struct ScriptRow
{
    using Handler = std::function<ScriptOutcome(const ScriptCall& call)>;

    QString name{};
    int fields = -1; // exact field count; -1: any (or as `kinds` says)
    bool loggedIn = false;
    // The field (0 = account) holding a pay password; -1: none. It is prepared off the event
    // loop before the script runs. Unchecked, the handler only compares it with the pay
    // password (a new login password must differ from it).
    int payPasswordField = -1;
    bool payPasswordChecked = true;
    bool digested = true;  // false: the body carries the tag and fields but no digest
    bool readOnly = false; // only reads: runs on a query worker, off the event loop
    // Scripts whose field count depends on a kind named in one field.
    int kindField = -1;
    QHash<QString, int> kinds{};
    QString unknownKind{}; // the answer to a kind not in `kinds`
    // Further shape rules of the fields (a fixed word, one of two values).
    std::function<bool(const QStringList& fields)> wellFormed{};
    Handler run{};
};

// The service scripts by name ("denglu.php" ...), each registered as one row, and the pages
// fetched with a plain GET that answer with a response of their own (a picture).
class ScriptRegistry
{
public:
    using Page = std::function<HttpResponse(const HttpRequest& request)>;

    // Scripts run against `database` unless they are given a connection of their own.
    explicit ScriptRegistry(DemoDatabase* database) : m_database(database) {}

    // A row registered again replaces the earlier one.
    void add(ScriptRow row);
    void addPage(const QString& name, Page page);
    bool contains(const QString& name) const { return m_rows.contains(name); }
    bool hasPage(const QString& name) const { return m_pages.contains(name); }
    bool digested(const QString& name) const;
    // -1 when the script reads no pay password.
    int payPasswordField(const QString& name) const;
    bool readOnly(const QString& name) const;
    // Runs the shared checks, then the handler, against `database` (the registry's own when
    // null). Precondition: contains(name). With a connection of its own, safe to call from any
    // thread for read-only scripts.
    ScriptOutcome run(const QString& name, const QStringList& fields,
                      const HttpRequest& request = HttpRequest(),
                      DemoDatabase* database = nullptr) const;
    // Precondition: hasPage(name).
    HttpResponse page(const QString& name, const HttpRequest& request) const;
    QStringList names() const;

    static QString fieldCountReply() { return QStringLiteral("请求字段数量不符"); }
    // Answer to a request whose account or login password does not match.
    static QString badCredentialsReply() { return QStringLiteral("账户或登录密码有误"); }
    static QString payPasswordReply() { return QStringLiteral("失败"); }

private:
    DemoDatabase* m_database;
    QHash<QString, ScriptRow> m_rows;
    QHash<QString, Page> m_pages;
};
