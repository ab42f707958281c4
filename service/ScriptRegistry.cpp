#include "ScriptRegistry.h"

void ScriptRegistry::add(const QString& name, Script script)
{
    m_scripts.insert(name, std::move(script));
}

ScriptOutcome ScriptRegistry::run(const QString& name, const QStringList& fields) const
{
    const auto it = m_scripts.constFind(name);
    if (it == m_scripts.constEnd())
        return {};
    return it.value()(fields);
}

QStringList ScriptRegistry::names() const
{
    QStringList list = m_scripts.keys();
    list.sort();
    return list;
}
