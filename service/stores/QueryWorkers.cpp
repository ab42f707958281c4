/*
 * Gives each pool thread its own reader connection, kept in thread-local storage and reused while
 * it has the same path and is open; destruction waits for queued jobs, which call back into this
 * object.
 */
#include "stores/QueryWorkers.h"

#include "stores/DemoDatabase.h"

#include <QThread>

QueryWorkers::QueryWorkers()
{
    // One thread fewer than the ideal count, but never fewer than one.
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
}

QueryWorkers::~QueryWorkers()
{
    m_pool.waitForDone();
}

DemoDatabase* QueryWorkers::connectionTo(const QString& path)
{
    if (m_connections.hasLocalData()) {
        const std::shared_ptr<DemoDatabase>& kept = m_connections.localData();
        if (kept && kept->path() == path && kept->isOpen())
            return kept.get();
    }
    auto opened = std::make_shared<DemoDatabase>();
    if (!opened->openReader(path)) {
        // Clearing the slot drops this thread's previous connection, so a failed open leaves the
        // thread with none.
        m_connections.setLocalData({});
        return nullptr;
    }
    m_connections.setLocalData(opened);
    return opened.get();
}
