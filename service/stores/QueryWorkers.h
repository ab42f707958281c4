#pragma once

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QThreadStorage>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>

class DemoDatabase;

// Threads that answer read-only requests (long queries and their formatting) away from the
// service's event loop. Each thread opens its own connection to the SQLite file, as SQLite
// wants, and keeps it while the thread lives; in WAL mode these reads neither wait for nor
// hold up the writes of the service thread. One thread fewer than the machine has cores
// (at least one), so that the event loop keeps a core for the cheap requests.
class QueryWorkers
{
public:
    QueryWorkers();
    ~QueryWorkers();
    QueryWorkers(const QueryWorkers&) = delete;
    QueryWorkers& operator=(const QueryWorkers&) = delete;

    // Runs job on a worker with that worker's connection to the file at databasePath (null
    // when the file cannot be opened there). The job must touch nothing of the service thread
    // but what is safe from any thread.
    template <typename Result>
    QFuture<Result> run(const QString& databasePath,
                        std::function<Result(DemoDatabase* database)> job)
    {
        return QtConcurrent::run(&m_pool, [this, databasePath, job = std::move(job)] {
            return job(connectionTo(databasePath));
        });
    }

private:
    // This thread's connection to the file; null when it cannot be opened.
    DemoDatabase* connectionTo(const QString& path);

    QThreadStorage<std::shared_ptr<DemoDatabase>> m_connections;
    // Last, so that its threads end (and close their connections) before the rest goes.
    QThreadPool m_pool;
};
