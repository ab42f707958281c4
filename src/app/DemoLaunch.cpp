/*
 * Runs the demo service as a child process on loopback, with port 0 for each of its three
 * listeners, and learns the addresses it got from its standard error. Each read appends to the
 * collected error text and parses all of it again. Once the service, files and outside addresses
 * are all known, the VARDELO_* variables are set and ready() is emitted, just once. If the process
 * ends or fails to start before that, failed() carries what the service wrote, or the QProcess
 * error text when it wrote nothing. stop() terminates the process, waits up to 3 s, then kills it;
 * the destructor calls it.
 */
#include "app/DemoLaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

DemoLaunch::DemoLaunch(QObject* parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded; the addresses are read from standard error only.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardError, this, &DemoLaunch::readOutput);
    connect(&m_process, &QProcess::finished, this, &DemoLaunch::ended);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that never starts emits no finished signal, so this is its route to failed().
        if (error == QProcess::FailedToStart)
            ended();
    });
#ifdef Q_OS_LINUX
    // The service must not outlive a client that crashed or was killed.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

DemoLaunch::~DemoLaunch()
{
    stop();
}

QString DemoLaunch::serviceProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vardelo-service"));
}

QString DemoLaunch::dataFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("demo.sqlite"));
}

void DemoLaunch::start(const QString& program, const QString& data)
{
    // mkpath also succeeds when the data file's folder already exists.
    QDir().mkpath(QFileInfo(data).absolutePath());
    // Port 0: free ports the system picks, so no rights are needed and nothing clashes.
    m_process.start(program, {QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--service-port"), QStringLiteral("0"),
                              QStringLiteral("--file-port"), QStringLiteral("0"),
                              QStringLiteral("--outside-port"), QStringLiteral("0"),
                              QStringLiteral("--data"), data, QStringLiteral("--quiet")});
}

void DemoLaunch::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

void DemoLaunch::readOutput()
{
    m_output += m_process.readAllStandardError();
    if (m_ready)
        return;
    // The service names its three addresses once it listens:
    //   service  http://127.0.0.1:<port>/    files  …    outside  http://127.0.0.1:<port>
    static const QRegularExpression address(
        QStringLiteral("^\\s+(service|files|outside)\\s+(http://127\\.0\\.0\\.1:\\d+/?)\\s*$"),
        QRegularExpression::MultilineOption);
    // The whole buffer is parsed, so a line split across two reads still matches once complete.
    for (const QRegularExpressionMatch& line :
         address.globalMatch(QString::fromLocal8Bit(m_output))) {
        const QString url = line.captured(2);
        if (line.captured(1) == QLatin1String("service"))
            m_serviceUrl = url;
        else if (line.captured(1) == QLatin1String("files"))
            m_fileUrl = url;
        else
            m_outsideOrigin = url;
    }
    if (m_serviceUrl.isEmpty() || m_fileUrl.isEmpty() || m_outsideOrigin.isEmpty())
        return;
    // Set before anything is emitted, so later output and the process ending no longer count.
    m_ready = true;
    qputenv("VARDELO_SERVICE_URL", m_serviceUrl.toLatin1());
    qputenv("VARDELO_FILE_URL", m_fileUrl.toLatin1());
    // The five outside services all share the one outside origin.
    for (const char* name : {"VARDELO_MOBINFO_URL", "VARDELO_QQPORTRAIT_URL", "VARDELO_IDINFO_URL",
                             "VARDELO_SITE_URL", "VARDELO_TOOLS_URL"})
        qputenv(name, m_outsideOrigin.toLatin1());
    emit ready();
}

void DemoLaunch::ended()
{
    if (m_ready)
        return;
    const QString said = QString::fromLocal8Bit(m_output).trimmed();
    emit failed(said.isEmpty() ? m_process.errorString() : said);
}
