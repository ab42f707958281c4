#include "verify/ToolBrowserHost.h"

#include "verify/core/ToolPageTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

ToolBrowserHost::Opener& testOpener()
{
    static ToolBrowserHost::Opener opener;
    return opener;
}

} // namespace

ToolBrowserHost::ToolBrowserHost(const QString& toolsOrigin, QObject* parent)
    : QObject(parent), m_origin(toolsOrigin), m_program(programPath())
{
}

ToolBrowserHost::~ToolBrowserHost()
{
    close();
}

QString ToolBrowserHost::programPath()
{
    const QString name = QStringLiteral("vardelo-toolbrowser");
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : QStringList{here, here + QStringLiteral("/../bin")}) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.canonicalFilePath();
    }
    return {};
}

void ToolBrowserHost::setOpenerForTests(Opener opener)
{
    testOpener() = std::move(opener);
}

bool ToolBrowserHost::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 ToolBrowserHost::processId() const
{
    return m_process ? m_process->processId() : 0;
}

bool ToolBrowserHost::open(const QUrl& startPage, const QUrl& toolPage)
{
    if (!ToolPageTable::isToolPage(m_origin, startPage) ||
        !ToolPageTable::isToolPage(m_origin, toolPage)) {
        m_error = QStringLiteral("工具页地址无效");
        return false;
    }
    if (testOpener()) {
        testOpener()(startPage, toolPage);
        return true;
    }
    if (!isRunning() && !start())
        return false;
    // Encoded addresses hold no spaces or line ends.
    m_process->write("open " + startPage.toEncoded() + ' ' + toolPage.toEncoded() + '\n');
    return true;
}

bool ToolBrowserHost::start()
{
    if (m_program.isEmpty() || !QFileInfo(m_program).isExecutable()) {
        m_error = QStringLiteral("找不到程序 vardelo-toolbrowser");
        return false;
    }
    close();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // Should the client die without closing the pipe, the browser goes with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ToolBrowserHost::readReports);
    connect(m_process, &QProcess::finished, this, &ToolBrowserHost::ended);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Q_EMIT failed(QStringLiteral("内置浏览器无法启动：") + m_process->errorString());
    });
    m_process->start(m_program, {QStringLiteral("--origin"), m_origin});
    return true;
}

void ToolBrowserHost::readReports()
{
    m_pending.append(m_process->readAllStandardOutput());
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        // "loaded <1|0> <address> <title>"
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 3 && words.at(0) == "loaded") {
            const qsizetype titleAt =
                words.at(0).size() + words.at(1).size() + words.at(2).size() + 3;
            Q_EMIT pageLoaded(words.at(1) == "1", QUrl::fromEncoded(words.at(2)),
                              QString::fromUtf8(line.mid(titleAt)));
        }
    }
    // The program's lines are short; a runaway one is dropped.
    if (m_pending.size() > 65536)
        m_pending.clear();
}

void ToolBrowserHost::ended(int exitCode, QProcess::ExitStatus status)
{
    // The user closing the window ends the program normally; the next tool starts it again.
    if (status == QProcess::NormalExit && exitCode == 0)
        return;
    Q_EMIT failed(QStringLiteral("内置浏览器意外关闭，请重新打开工具。"));
}

void ToolBrowserHost::close()
{
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    m_pending.clear();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // The program ends at the end of its input, in its own time; a hung one is killed. The
    // process object lives on (with the application, which kills a program still there when
    // it ends) until the program has gone.
    process->setParent(QCoreApplication::instance());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(EndGrace, process, [process] { process->kill(); });
    process->closeWriteChannel();
}
