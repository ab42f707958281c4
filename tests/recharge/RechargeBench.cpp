/*
 * Builds the recharge test bench. It starts a loopback HTTP fixture, opens a shell window whose
 * three address arguments all come from the fixture's base URL, and waits for that window to
 * become active. The other helpers only forward to the shell or to the fixture, except requestsTo,
 * which filters the fixture's recorded requests by path.
 */
#include "RechargeBench.h"

#include "app/MainWindow.h"
#include "protocol/HttpTransport.h"
#include "recharge/RechargeView.h"

#include <QtTest>

RechargeBench::RechargeBench()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    // If the fixture cannot start, m_shell stays null and m_ready false, so callers must check
    // ready() before using shell(), view() or the other helpers.
    if (!m_server->start())
        return;
    QString origin = m_server->baseUrl();
    // The third shell argument is the base URL with its last character dropped.
    origin.chop(1);
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl(), m_server->baseUrl(), origin);
    m_shell->window().activateWindow();
    // ready() is true only once the window has really become active.
    m_ready = QTest::qWaitForWindowActive(&m_shell->window());
}

RechargeBench::~RechargeBench()
{
    // The shell is destroyed first, so the window is gone before the fixture it talks to.
    m_shell.reset();
    m_server.reset();
}

RechargeView* RechargeBench::view()
{
    return m_shell->window().view<RechargeView>();
}

void RechargeBench::logIn(const QString& level, double credit)
{
    m_shell->logInLocally(QStringLiteral("demo2"), level);
    m_shell->changeAccount([credit](Session& s) { s.creditBalance = credit; });
    showRecharge();
}

void RechargeBench::showRecharge()
{
    m_shell->window().navigateTo(Section::Recharge);
}

void RechargeBench::answer(const QByteArray& path, const QString& text, int status)
{
    m_server->setReplyText(path, text, status);
}

QList<RecordedRequest> RechargeBench::requestsTo(const QByteArray& path) const
{
    QList<RecordedRequest> found;
    const QList<RecordedRequest> all = m_server->requests();
    for (const RecordedRequest& request : all) {
        const QByteArray target = request.target();
        const qsizetype query = target.indexOf('?');
        // The query is cut off before comparing, and the comparison is exact. So
        // "/mobinfo.do?mobilenum=1" matches "/mobinfo.do", while "/mobinfo.do/x" does not.
        if ((query < 0 ? target : target.left(query)) == path)
            found.append(request);
    }
    return found;
}

QStringList RechargeBench::fieldsOf(const RecordedRequest& request)
{
    return request.frameFields();
}

QStringList RechargeBench::lastFields(const QByteArray& path) const
{
    const QList<RecordedRequest> found = requestsTo(path);
    // Takes the last match, since requestsTo keeps arrival order.
    return found.isEmpty() ? QStringList() : fieldsOf(found.last());
}

bool RechargeBench::waitIdle()
{
    return m_shell->waitIdle();
}
