// The web tools in their own program: the client starts vardelo-toolbrowser with the first
// tool and tells it the pages over a pipe, never maps Qt WebEngine itself, and carries on
// (with a message) when the program is missing, fails or is killed.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/core/AccountState.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "verify/ToolBrowserHost.h"
#include "verify/ToolCatalogView.h"
#include "verify/core/ToolPageTable.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// Reads this process's Linux memory map and reports whether any mapping contains the name; an
// unreadable map counts as not mapped.
bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The signal-0 probe: whether a process of that id still exists.
bool processExists(qint64 pid)
{
    // Signal 0 sends nothing and only checks the id; the pid > 0 guard matters because kill with 0
    // or a negative id addresses process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

QUrl toolPage(const QString& origin, const QString& name)
{
    return QUrl(ToolPageTable::pageAddress(origin, name));
}

// A double click on the catalogue's item of that name.
void openTool(ToolCatalogView* view, const QString& name)
{
    // findItems gives an empty list for an unknown name, and value(0) then passes a null item to
    // openTool.
    view->openTool(
        named<QListWidget>(view, "toolList")->findItems(name, Qt::MatchExactly).value(0));
}

} // namespace

// Each test starts its own demo service and shell where it needs one; helper-program state is
// observed through process ids, the pageLoaded and failed signals, and recorded message boxes.
class ToolBrowserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void toolOpensInItsOwnProgram();
    void killedBrowserLeavesTheClient();
    void browserGoesWithTheAccount_data();
    void browserGoesWithTheAccount();
    void programThatCannotRun_data();
    void programThatCannotRun();
    void onlyToolPagesAreSent_data();
    void onlyToolPagesAreSent();

private:
    ToolCatalogView* openCatalog(ShellHarness& shell);
};

void ToolBrowserTest::init()
{
    // An empty program path means the helper was not built; skipping in init skips every test
    // function.
    if (ToolBrowserHost::programPath().isEmpty())
        QSKIP("vardelo-toolbrowser is not built (Qt WebEngine missing)");
}

void ToolBrowserTest::cleanup()
{
    // Tests count recorded message boxes, e.g. expecting exactly one, so records must not carry
    // over from an earlier test.
    MessageBoxHook::clear();
}

ToolCatalogView* ToolBrowserTest::openCatalog(ShellHarness& shell)
{
    // The login at the top level comes before navigation so the Tools section is open to the
    // account; the view is fetched only after navigating.
    shell.window().show();
    shell.logInLocally(QStringLiteral("demo5"), QStringLiteral("企业旗舰版"));
    shell.window().navigateTo(Section::Tools);
    return shell.window().view<ToolCatalogView>();
}

void ToolBrowserTest::toolOpensInItsOwnProgram()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    const QString origin = service.outsideOrigin();
    qint64 pid = 0;
    {
        // The host lives in this block so that its destruction at the block's end ends the
        // program; pid is kept outside to check that.
        ToolBrowserHost host(origin);
        QSignalSpy loaded(&host, &ToolBrowserHost::pageLoaded);
        QSignalSpy failed(&host, &ToolBrowserHost::failed);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(host.open(QUrl(ToolPageTable::startPageAddress(origin)),
                          toolPage(origin, QStringLiteral("MD5加解密"))));
        QVERIFY(host.isRunning());
        pid = host.processId();
        // The tool's page replaces the start page; its title is the tool's name.
        const auto shows = [&](const QString& title) {
            // Each pageLoaded report holds a success flag at 0, the URL at 1 and the title at 2,
            // as read here and below.
            for (const QList<QVariant>& report : std::as_const(loaded)) {
                if (report.at(0).toBool() && report.at(2).toString() == title)
                    return true;
            }
            return false;
        };
        // Waits up to 30 s for either the tool's title or any failure, so a failure stops the wait
        // early and is reported by the next line.
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("MD5加解密")) || !failed.isEmpty(), 30000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        qInfo("tool page shown %lld ms after the double click (browser started)", timer.elapsed());
        // The last report is the tool page, not the start page, so its path is the tool's.
        QCOMPARE(loaded.last().at(1).toUrl().path(), QStringLiteral("/tools/md5/"));

        // The next tool goes to the same program.
        timer.restart();
        QVERIFY(host.open(QUrl(ToolPageTable::startPageAddress(origin)),
                          toolPage(origin, QStringLiteral("快递查询"))));
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("快递查询")), 30000);
        qInfo("next tool page shown after %lld ms", timer.elapsed());
        // An unchanged process id shows the second open reused the running program.
        QCOMPARE(host.processId(), pid);
        // Even after two pages, Qt WebEngine is not mapped into the test process.
        QVERIFY(!mapped("libQt6WebEngine"));
    }
    // The program ends with its host, that is with the client (in its own time: nobody
    // waits for it).
    QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 2 * ToolBrowserHost::EndGrace);
}

void ToolBrowserTest::killedBrowserLeavesTheClient()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    ToolCatalogView* view = openCatalog(shell);
    ToolBrowserHost* host = view->browser();
    QSignalSpy loaded(host, &ToolBrowserHost::pageLoaded);
    openTool(view, QStringLiteral("MD5加解密"));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    const qint64 first = host->processId();
    QVERIFY(processExists(first));

    // SIGKILL cannot be caught, so the program ends without saying anything over the pipe.
    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("内置浏览器意外关闭，请重新打开工具。"));
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    QVERIFY(!host->isRunning());

    // The client goes on, and the next tool starts the program again.
    QVERIFY(shell.window().isVisible());
    // Cleared so the wait below sees only the restarted program's report.
    loaded.clear();
    openTool(view, QStringLiteral("快递查询"));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QVERIFY(host->isRunning());
    QVERIFY(host->processId() != first);
    // Still one record: the restart itself shows no message.
    QCOMPARE(MessageBoxHook::records().size(), 1);
    QVERIFY(!mapped("libQt6WebEngine"));
}

void ToolBrowserTest::browserGoesWithTheAccount_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("closes");
    QTest::newRow("logout") << "logout" << true;
    QTest::newRow("forced re-login") << "forced re-login" << true;
    // Among the level rows only the basic level closes the browser; the professional level keeps
    // the program and its process id.
    QTest::newRow("level without the tools") << "个人普通版" << true;
    QTest::newRow("tools locked") << "locked" << true;
    QTest::newRow("level with the tools") << "个人专业版" << false;
}

void ToolBrowserTest::browserGoesWithTheAccount()
{
    QFETCH(QString, change);
    QFETCH(bool, closes);
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    ToolCatalogView* view = openCatalog(shell);
    QSignalSpy loaded(view->browser(), &ToolBrowserHost::pageLoaded);
    openTool(view, QStringLiteral("MD5加解密"));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    ToolBrowserHost* host = view->browser();
    const qint64 pid = host->processId();
    QVERIFY(processExists(pid));

    AccountState& account = shell.account();
    // Two named changes are account events, locked sets the session flag, and any other text is
    // taken as the new level name.
    if (change == QStringLiteral("logout"))
        account.logOut();
    else if (change == QStringLiteral("forced re-login"))
        account.forceRelogin(account.generation());
    else if (change == QStringLiteral("locked"))
        shell.changeAccount([](Session& s) { s.toolsLocked = true; });
    else
        shell.changeAccount([&](Session& s) { s.level = change; });
    // Closing waits for nothing: the program is told and goes in its own time.
    QCOMPARE(host->isRunning(), !closes);
    // Closing rows wait for the process to go; the keeping row checks the same process still
    // serves.
    if (closes)
        QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 2 * ToolBrowserHost::EndGrace);
    else
        QCOMPARE(host->processId(), pid);
    // An end the client asked for is no failure.
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void ToolBrowserTest::programThatCannotRun_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    // A missing path gets a not-found message, while a program that exits at once gets the same
    // message as a killed one.
    QTest::newRow("missing") << QStringLiteral("/nonexistent/vardelo-toolbrowser")
                             << QStringLiteral(
                                    "内置浏览器无法加载：找不到程序 vardelo-toolbrowser");
    // A program that starts and fails at once, as a browser whose libraries are broken.
    QTest::newRow("fails at start")
        << QStringLiteral("/bin/false") << QStringLiteral("内置浏览器意外关闭，请重新打开工具。");
}

void ToolBrowserTest::programThatCannotRun()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    // No demo service is started: the program never gets as far as showing a page.
    ShellHarness shell(QStringLiteral("http://127.0.0.1:9/"));
    ToolCatalogView* view = openCatalog(shell);
    // Set before the tool is opened so that the start uses the replaced path.
    view->browser()->setProgram(program);
    openTool(view, QStringLiteral("MD5加解密"));
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    QVERIFY(shell.window().isVisible());
}

void ToolBrowserTest::onlyToolPagesAreSent_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    // Allowed pages need the same scheme, host and port as the origin, no user name, and a path of
    // a known tool; a path that climbs out with ".." is refused.
    QTest::newRow("a tool") << "http://127.0.0.1:9524/tools/md5/" << true;
    QTest::newRow("with a query") << "http://127.0.0.1:9524/tools/md5/?q=1" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("other host") << "http://example.com/tools/md5/" << false;
    QTest::newRow("other port") << "http://127.0.0.1:9525/tools/md5/" << false;
    QTest::newRow("other scheme") << "https://127.0.0.1:9524/tools/md5/" << false;
    QTest::newRow("user name") << "http://evil@127.0.0.1:9524/tools/md5/" << false;
    QTest::newRow("no such tool") << "http://127.0.0.1:9524/tools/nothing/" << false;
    QTest::newRow("below a tool") << "http://127.0.0.1:9524/tools/md5/../../x/" << false;
    QTest::newRow("not a tool page") << "http://127.0.0.1:9524/sms-inbox" << false;
}

void ToolBrowserTest::onlyToolPagesAreSent()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    const QString origin = QStringLiteral("http://127.0.0.1:9524");
    // The table's check runs alone first; allowed rows stop here since opening them would start
    // the program.
    QCOMPARE(ToolPageTable::isToolPage(origin, QUrl(address)), allowed);
    if (allowed)
        return;
    // The client refuses before anything is started.
    ToolBrowserHost host(origin);
    // A refused page makes open return false with an error text before any process is started.
    QVERIFY(!host.open(QUrl(ToolPageTable::startPageAddress(origin)), QUrl(address)));
    QCOMPARE(host.errorString(), QStringLiteral("工具页地址无效"));
    QVERIFY(!host.isRunning());
}

QTEST_MAIN(ToolBrowserTest)
#include "tst_tool_browser.moc"
