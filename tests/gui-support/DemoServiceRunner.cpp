/*
 * Runs a demo service on loopback over a database seeded into its own folder, and reports its
 * service, file and outside addresses from the server's ports; answerOrdersAfter links the
 * database's order hook to a completion object.
 */
#include "DemoServiceRunner.h"

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeCompletion.h"

DemoServiceRunner::DemoServiceRunner() : m_database(std::make_unique<DemoDatabase>())
{
    RequestLog::setEnabled(false);
    // If the folder is invalid or seeding fails, no server is made.
    if (!m_folder.isValid() ||
        !DemoSeed::open(*m_database, m_folder.filePath(QStringLiteral("demo.sqlite"))))
        return;
    m_server = std::make_unique<DemoServer>(m_database.get());
    m_running = m_server->listen(QHostAddress::LocalHost, 0, 0, 0);
}

DemoServiceRunner::~DemoServiceRunner()
{
    // The server and the completion both hold the raw database pointer, so they are released
    // before the database.
    m_server.reset();
    m_completion.reset();
    m_database.reset();
}

QString DemoServiceRunner::serviceUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort());
}

QString DemoServiceRunner::fileUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->filePort());
}

QString DemoServiceRunner::outsideOrigin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->outsidePort());
}

void DemoServiceRunner::answerOrdersAfter(std::chrono::milliseconds delay)
{
    // Cleared first so the old hook never reaches the completion being replaced.
    m_database->setOrderPlacedHook(nullptr);
    m_completion = std::make_unique<RechargeCompletion>(m_database.get(), delay);
    m_database->setOrderPlacedHook([completion = m_completion.get()] { completion->wake(); });
    DemoServer::logOrderAnswers(m_completion.get());
    m_completion->wake();
}
