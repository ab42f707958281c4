/*
 * Keeps the service's handlers by name in separate tables: request-aware scripts (plain scripts
 * are wrapped into that form), GET pages, read-only variants for query workers, the names that
 * carry no digest, and a pay-password field per name. Callers check contains(), hasPage() or
 * readOnly() first. run(), page() and runReadOnly() then look up the name and call the stored
 * function.
 */
#include "ScriptRegistry.h"

void ScriptRegistry::add(const QString& name, Script script)
{
    // Wrapped so that every script in m_scripts has one calling form; the request is dropped.
    addWithRequest(name,
                   [script = std::move(script)](const QStringList& fields, const HttpRequest&) {
                       return script(fields);
                   });
}

void ScriptRegistry::addWithRequest(const QString& name, RequestScript script)
{
    // A script replaced runs as it is now registered, on the event loop.
    m_readOnly.remove(name);
    // insert() replaces any script already stored under this name.
    m_scripts.insert(name, std::move(script));
}

void ScriptRegistry::addPage(const QString& name, Page page)
{
    m_pages.insert(name, std::move(page));
}

void ScriptRegistry::addUndigested(const QString& name, Script script)
{
    add(name, std::move(script));
    // Goes through add(), which clears any read-only variant, before digested() starts returning
    // false for the name.
    m_undigested.insert(name);
}

ScriptOutcome ScriptRegistry::run(const QString& name, const QStringList& fields) const
{
    // Passes a default-constructed HttpRequest to the script.
    return run(name, fields, HttpRequest());
}

ScriptOutcome ScriptRegistry::run(const QString& name, const QStringList& fields,
                                  const HttpRequest& request) const
{
    const auto it = m_scripts.constFind(name);
    // An unknown name yields a default ScriptOutcome rather than failing.
    if (it == m_scripts.constEnd())
        return {};
    return it.value()(fields, request);
}

void ScriptRegistry::setReadOnly(const QString& name, ReadOnlyScript script)
{
    m_readOnly.insert(name, std::move(script));
}

ScriptOutcome ScriptRegistry::runReadOnly(const QString& name, const QStringList& fields,
                                          DemoDatabase* database) const
{
    const auto it = m_readOnly.constFind(name);
    if (it == m_readOnly.constEnd())
        return {};
    return it.value()(fields, database);
}

HttpResponse ScriptRegistry::page(const QString& name, const HttpRequest& request) const
{
    const auto it = m_pages.constFind(name);
    // An unknown page name gets a 404 text response.
    if (it == m_pages.constEnd())
        return HttpResponse::gbkText(QStringLiteral("接口不存在"), 404);
    return it.value()(request);
}

QStringList ScriptRegistry::names() const
{
    // A name registered both as a script and as a page appears twice in the list.
    QStringList list = m_scripts.keys() + m_pages.keys();
    list.sort();
    return list;
}
