#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "ScriptOutcome.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class DemoDatabase;

// The service scripts by name ("denglu.php" ...). Each takes the request fields after the
// tag (digest already checked) and returns its outcome. A few scripts also read the
// request itself (its cookies), and a few are fetched with a plain GET and answer with
// a response of their own (a picture).
class ScriptRegistry
{
public:
    using Script = std::function<ScriptOutcome(const QStringList& fields)>;
    using RequestScript =
        std::function<ScriptOutcome(const QStringList& fields, const HttpRequest& request)>;
    using Page = std::function<HttpResponse(const HttpRequest& request)>;
    // A script that only reads, run on a query worker against that worker's own connection.
    using ReadOnlyScript =
        std::function<ScriptOutcome(const QStringList& fields, DemoDatabase* database)>;

    void add(const QString& name, Script script);
    void addWithRequest(const QString& name, RequestScript script);
    void addPage(const QString& name, Page page);
    bool contains(const QString& name) const { return m_scripts.contains(name); }
    bool hasPage(const QString& name) const { return m_pages.contains(name); }
    // A script whose body carries the tag and fields but no digest (the avatar upload).
    void addUndigested(const QString& name, Script script);
    bool digested(const QString& name) const { return !m_undigested.contains(name); }
    // The field (0 = account) of a script's request that the script checks against the
    // account's pay password, so that check can be prepared off the event loop.
    void setPayPasswordField(const QString& name, int field) { m_payPasswordFields[name] = field; }
    // -1 when the script checks no pay password.
    int payPasswordField(const QString& name) const { return m_payPasswordFields.value(name, -1); }
    // A script added with add() that may also run off the event loop, on another connection
    // to the same data (a long read-only query).
    void setReadOnly(const QString& name, ReadOnlyScript script);
    bool readOnly(const QString& name) const { return m_readOnly.contains(name); }
    // Precondition: readOnly(name). Safe to call from any thread.
    ScriptOutcome runReadOnly(const QString& name, const QStringList& fields,
                              DemoDatabase* database) const;
    // Precondition: contains(name).
    ScriptOutcome run(const QString& name, const QStringList& fields) const;
    ScriptOutcome run(const QString& name, const QStringList& fields,
                      const HttpRequest& request) const;
    // Precondition: hasPage(name).
    HttpResponse page(const QString& name, const HttpRequest& request) const;
    QStringList names() const;

private:
    QHash<QString, RequestScript> m_scripts;
    QHash<QString, Page> m_pages;
    QHash<QString, ReadOnlyScript> m_readOnly;
    QSet<QString> m_undigested;
    QHash<QString, int> m_payPasswordFields;
};
