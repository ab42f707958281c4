// The tool browser program's window and command pipe, in this process: the window's size
// and caption, a tool page of the demo service shown after the start page, one window at a
// time, and commands that are refused.
#include "DemoServiceRunner.h"
#include "ToolBrowserController.h"
#include "ToolBrowserWindow.h"
#include "WidgetLookup.h"

#include "verify/core/ToolPageTable.h"

#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QWebEngineView>
#include <QtTest>

#include <unistd.h>

// Drives ToolBrowserController in this process: handleLine takes one command line, reports go to a
// QBuffer, and window() gives the current window or null.
class ToolBrowserWindowTest : public QObject
{
    Q_OBJECT

public:
    // As the program's main() does before the application exists.
    static void initMain()
    {
        // As root the sandbox is turned off unless the variable is already set, so a value the
        // user chose is kept.
        if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // QtWebEngine needs shared OpenGL contexts set before the QApplication exists; QTEST_MAIN
        // calls initMain before creating it.
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }

private Q_SLOTS:
    void toolPageAfterTheStartPage();
    void refusedCommands_data();
    void refusedCommands();

private:
    QByteArray open(const QString& origin, const QString& tool)
    {
        // A command is "open", the start page and the tool page, separated by single spaces;
        // percent-encoding keeps the addresses free of spaces.
        return "open " + QUrl(ToolPageTable::startPageAddress(origin)).toEncoded() + ' ' +
               QUrl(ToolPageTable::pageAddress(origin, tool)).toEncoded();
    }
};

void ToolBrowserWindowTest::toolPageAfterTheStartPage()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    QBuffer reports;
    reports.open(QIODevice::WriteOnly);
    ToolBrowserController controller(service.outsideOrigin(), &reports);
    QVERIFY(controller.handleLine(open(service.outsideOrigin(), QStringLiteral("MD5加解密"))));

    // The QPointer turns null when the window is deleted, which the check after the second tool
    // relies on.
    QPointer<ToolBrowserWindow> window = controller.window();
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(755, 644));
    QCOMPARE(window->windowTitle(), QStringLiteral("便民查询"));
    QCOMPARE(named<QWebEngineView>(window, "toolBrowser")->geometry(),
             QRect(QPoint(0, 0), window->size()));
    QVERIFY(window->isWindow());
    QVERIFY(window->isVisible());

    // Expected report: "loaded", success flag 1, the encoded tool address and its title, ending in
    // a newline.
    const QByteArray shown =
        "loaded 1 " +
        QUrl(ToolPageTable::pageAddress(service.outsideOrigin(), QStringLiteral("MD5加解密")))
            .toEncoded() +
        " MD5加解密\n";
    const bool loaded = QTest::qWaitFor([&] { return reports.data().contains(shown); }, 30000);
    // Skips only when no page loaded at all; if some page loaded but not this one, the check below
    // fails and prints every report.
    if (!loaded && !reports.data().contains("loaded 1"))
        QSKIP("Qt WebEngine could not render a page on this platform");
    QVERIFY2(loaded, reports.data().constData());

    // A new tool: a new window in place of the old one.
    QVERIFY(controller.handleLine(open(service.outsideOrigin(), QStringLiteral("快递查询"))));
    // Opening a second tool deleted the first window.
    QVERIFY(!window);
    QVERIFY(controller.window()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(named<QWebEngineView>(controller.window(), "toolBrowser")->title() ==
                                 QStringLiteral("快递查询"),
                             30000);
    QCOMPARE(named<QWebEngineView>(controller.window(), "toolBrowser")->url().path(),
             QStringLiteral("/tools/express/"));
}

void ToolBrowserWindowTest::refusedCommands_data()
{
    // A tool page address, so rows fail only on the part they change.
    const QByteArray start = "http://127.0.0.1:9524/tools/qrcode/";
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("local file") << "open " + start + " file:///etc/passwd"
                                << QByteArray("refused not a tool page\n");
    QTest::newRow("other host") << "open " + start + " http://example.com/tools/md5/"
                                << QByteArray("refused not a tool page\n");
    // The start page is checked as a tool page too.
    QTest::newRow("other start page") << QByteArray("open http://example.com/ ") + start
                                      << QByteArray("refused not a tool page\n");
    // An extra field makes the line an unknown command rather than a bad page.
    QTest::newRow("not encoded") << "open " + start + " http://127.0.0.1:9524/tools/md5/ x"
                                 << QByteArray("refused unknown command\n");
    QTest::newRow("unknown") << QByteArray("close") << QByteArray("refused unknown command\n");
    QTest::newRow("empty") << QByteArray() << QByteArray("refused unknown command\n");
    // The extra 9000 characters push the line past the controller's length limit.
    QTest::newRow("too long") << "open " + start + ' ' + start + QByteArray(9000, 'a')
                              << QByteArray("refused line too long\n");
}

void ToolBrowserWindowTest::refusedCommands()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, report);
    QBuffer reports;
    reports.open(QIODevice::WriteOnly);
    ToolBrowserController controller(QStringLiteral("http://127.0.0.1:9524"), &reports);
    // Each refused line returns false, writes exactly one report line and creates no window.
    QVERIFY(!controller.handleLine(line));
    QCOMPARE(reports.data(), report);
    QVERIFY(!controller.window());
}

QTEST_MAIN(ToolBrowserWindowTest)
#include "tst_tool_browser_window.moc"
