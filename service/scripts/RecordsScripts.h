#pragma once

#include "scripts/ScriptOutcome.h"
#include "stores/RecordStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;

// chaxun.php (records query).
class RecordsScripts
{
public:
    RecordsScripts();

    void registerInto(ScriptRegistry& registry);

    // Where records come from. Each source lists the records of the given types in a range
    // and finds one record by order number, reading through the connection it is given (the
    // query may run on a worker with a connection of its own); a table of another subsystem
    // joins the query by adding one source in the constructor.
    struct Source
    {
        std::function<QList<RecordEntry>(DemoDatabase* database, const QString& account,
                                         const QStringList& types, const QDateTime& from,
                                         const QDateTime& to)>
            list;
        std::function<std::optional<RecordEntry>(DemoDatabase* database, const QString& account,
                                                 const QString& id)>
            find;
    };
    void addSource(Source source) { m_sources << std::move(source); }

    // The handlers, run after the registry's shared checks (field count, login). The records
    // query reads through the connection it is given; safe to call from any thread.
    ScriptOutcome queryRecords(const ScriptCall& call) const;

    // The clock the presets are computed on; the current time unless a test sets one.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    static QString noRecordsReply() { return QStringLiteral("没有找到记录"); }
    static QString doneMarker() { return QStringLiteral("查找完成"); }

private:
    QList<Source> m_sources;
    std::function<QDateTime()> m_clock;
};
