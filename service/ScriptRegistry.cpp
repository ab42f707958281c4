#include "ScriptRegistry.h"

void ScriptRegistry::add(const QString& name, Script script)
{
    m_scripts.insert(name,
                     [script = std::move(script)](const QStringList& fields, const HttpRequest&) {
                         return script(fields);
                     });
}

void ScriptRegistry::addWithRequest(const QString& name, RequestScript script)
{
    m_scripts.insert(name, std::move(script));
}

void ScriptRegistry::addPage(const QString& name, Page page)
{
    m_pages.insert(name, std::move(page));
}

void ScriptRegistry::addUndigested(const QString& name, Script script)
{
    add(name, std::move(script));
    m_undigested.insert(name);
}

ScriptOutcome ScriptRegistry::run(const QString& name, const QStringList& fields) const
{
    return run(name, fields, HttpRequest());
}

ScriptOutcome ScriptRegistry::run(const QString& name, const QStringList& fields,
                                  const HttpRequest& request) const
{
    const auto it = m_scripts.constFind(name);
    if (it == m_scripts.constEnd())
        return {};
    return it.value()(fields, request);
}

HttpResponse ScriptRegistry::page(const QString& name, const HttpRequest& request) const
{
    const auto it = m_pages.constFind(name);
    if (it == m_pages.constEnd())
        return HttpResponse::gbkText(QStringLiteral("接口不存在"), 404);
    return it.value()(request);
}

QStringList ScriptRegistry::names() const
{
    QStringList list = m_scripts.keys() + m_pages.keys();
    list.sort();
    return list;
}
