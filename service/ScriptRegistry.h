#pragma once

#include "ScriptOutcome.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The service scripts by name ("denglu.php" ...). Each takes the request fields after the
// tag (digest already checked) and returns its outcome.
class ScriptRegistry
{
public:
    using Script = std::function<ScriptOutcome(const QStringList& fields)>;

    void add(const QString& name, Script script);
    bool contains(const QString& name) const { return m_scripts.contains(name); }
    // Precondition: contains(name).
    ScriptOutcome run(const QString& name, const QStringList& fields) const;
    QStringList names() const;

private:
    QHash<QString, Script> m_scripts;
};
