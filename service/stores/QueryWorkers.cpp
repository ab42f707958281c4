#include "stores/QueryWorkers.h"

#include "stores/DemoDatabase.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

QueryWorkers::QueryWorkers()
{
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
        m_connections.setLocalData({});
        return nullptr;
    }
    m_connections.setLocalData(opened);
    return opened.get();
}

QFuture<HttpResponse> QueryWorkers::run(const QString& databasePath, Job job)
{
    return QtConcurrent::run(&m_pool, [this, databasePath, job = std::move(job)] {
        DemoDatabase* database = connectionTo(databasePath);
        if (!database)
            return HttpResponse::gbkText(QStringLiteral("服务暂时不可用"), 503);
        try {
            return job(database);
        } catch (...) {
            return HttpResponse::gbkText(QStringLiteral("服务内部故障"), 500);
        }
    });
}
