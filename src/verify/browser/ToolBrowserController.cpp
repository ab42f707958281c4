/*
 * Reads newline-separated commands from a file descriptor and opens the requested pages in a
 * single window that each new command replaces. A socket notifier drives readInput, which collects
 * bytes in m_pending and hands each complete line to handleLine. handleLine parses and checks a
 * line before open swaps the windows. Every outcome is written as one report line. listen must be
 * called before any input is read.
 */
#include "ToolBrowserController.h"

#include "ToolBrowserWindow.h"
#include "verify/core/ToolPageTable.h"

#include <QFile>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>

#include <cerrno>
#include <unistd.h>

ToolBrowserController::ToolBrowserController(const QString& origin, QIODevice* reports,
                                             QObject* parent)
    : QObject(parent), m_origin(origin), m_reports(reports)
{
}

ToolBrowserController::~ToolBrowserController()
{
    // If the window closed itself, it has already deleted itself and the QPointer is null, so this
    // delete then does nothing.
    delete m_window.data();
}

ToolBrowserWindow* ToolBrowserController::window() const
{
    return m_window;
}

void ToolBrowserController::listen(int fd)
{
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ToolBrowserController::readInput);
}

void ToolBrowserController::readInput()
{
    char buffer[4096];
    // There is one read per notifier activation. A partial line waits in m_pending until the next
    // activation.
    const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
    // An interrupted or would-block read is not the end of input; nothing changes until the next
    // activation.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of file and a real read error are both treated as closed input. Disabling the notifier
    // stops it firing again on the dead descriptor.
    if (count <= 0) {
        m_notifier->setEnabled(false);
        Q_EMIT inputClosed();
        return;
    }
    m_pending.append(buffer, count);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        // The first complete line after an overflow is the tail of the over-long line, so it is
        // dropped.
        if (m_skipping)
            m_skipping = false;
        else
            handleLine(line);
    }
    // More than 8192 bytes with no line end are discarded. m_skipping then swallows everything up
    // to the next newline, so each long line is reported only once.
    if (m_pending.size() > MaxLineBytes) {
        if (!m_skipping)
            report("refused line too long");
        m_pending.clear();
        m_skipping = true;
    }
}

bool ToolBrowserController::handleLine(const QByteArray& line)
{
    if (line.size() > MaxLineBytes) {
        report("refused line too long");
        return false;
    }
    // A line needs exactly three words. "open a b" passes, but a double space produces an empty
    // word and four words, which is refused.
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3 || words.at(0) != "open") {
        report("refused unknown command");
        return false;
    }
    const QUrl startPage = QUrl::fromEncoded(words.at(1), QUrl::StrictMode);
    const QUrl toolPage = QUrl::fromEncoded(words.at(2), QUrl::StrictMode);
    if (!ToolPageTable::isToolPage(m_origin, startPage) ||
        !ToolPageTable::isToolPage(m_origin, toolPage)) {
        report("refused not a tool page");
        return false;
    }
    open(startPage, toolPage);
    return true;
}

void ToolBrowserController::open(const QUrl& startPage, const QUrl& toolPage)
{
    // A new window in place of the one before; it is shown before the old one goes, so the
    // program never runs out of windows (which ends it).
    auto* window = new ToolBrowserWindow(startPage);
    QWebEngineView* browser = window->browser();
    connect(browser, &QWebEngineView::loadFinished, this, [this, browser](bool ok) {
        // Line breaks in the title become spaces so that each report stays on one line.
        const QByteArray title = browser->title().toUtf8().replace('\n', ' ');
        report("loaded " + QByteArray(ok ? "1 " : "0 ") + browser->url().toEncoded() + ' ' + title);
    });
    window->navigate(toolPage);
    window->show();
    window->raise();
    window->activateWindow();
    // The old window is deleted only after the new one is shown and holds the focus.
    delete m_window.data();
    m_window = window;
}

void ToolBrowserController::report(const QByteArray& line)
{
    // With no reports device, reports are dropped.
    if (!m_reports)
        return;
    m_reports->write(line + '\n');
    // Standard output is a pipe: without this the client would see nothing until exit.
    if (auto* file = qobject_cast<QFileDevice*>(m_reports))
        file->flush();
}
