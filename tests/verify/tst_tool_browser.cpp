// The web tool browser: Qt WebEngine stays out of the process until the first tool
// opens, then the plugin's window loads a tool page of the demo service.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"

#include "verify/ToolBrowserHost.h"
#include "verify/ToolPageTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Resident memory of this process in kB.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

class ToolBrowserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programRunsWithoutWebEngine();
    void firstToolLoadsTheBrowser();
};

void ToolBrowserTest::programRunsWithoutWebEngine()
{
    QVERIFY(!ToolBrowserHost::pluginPath().isEmpty());
    QElapsedTimer timer;
    timer.start();
    ShellHarness shell(QStringLiteral("http://127.0.0.1:9/"));
    shell.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
    shell.signInLocally(QStringLiteral("demo3"), QStringLiteral("企业标准版"));
    qInfo("main window with every view: %lld ms, resident %lld kB", timer.elapsed(), residentKb());
    QVERIFY(!ToolBrowserHost::webEngineMapped());
}

void ToolBrowserTest::firstToolLoadsTheBrowser()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    QVERIFY(!ToolBrowserHost::webEngineMapped());
    const qint64 before = residentKb();

    QElapsedTimer timer;
    timer.start();
    QPointer<QWidget> window = ToolBrowserHost::openWindow(
        QUrl(ToolPageTable::startPageAddress(service.outsideOrigin())),
        QUrl(ToolPageTable::pageAddress(service.outsideOrigin(), QStringLiteral("MD5加解密"))));
    QVERIFY2(window, qPrintable(ToolBrowserHost::errorString()));
    const qint64 created = timer.elapsed();
    QVERIFY(ToolBrowserHost::webEngineMapped());
    QCOMPARE(window->size(), QSize(755, 644));
    QObject* browser = window->findChild<QObject*>(QStringLiteral("toolBrowser"));
    QVERIFY(browser);
    QCOMPARE(qobject_cast<QWidget*>(browser)->size(), QSize(748, 617));
    QVERIFY(window->isWindow());
    QVERIFY(!window->parent());

    QSignalSpy finished(browser, SIGNAL(loadFinished(bool)));
    window->show();
    // The tool's page replaces the start page; its title is the tool's name.
    const bool loaded = QTest::qWaitFor(
        [&] { return browser->property("title").toString() == QStringLiteral("MD5加解密"); },
        20000);
    qInfo("first tool window: created in %lld ms, page shown after %lld ms, resident %lld kB -> "
          "%lld kB",
          created, timer.elapsed(), before, residentKb());
    if (!loaded && (finished.isEmpty() || !finished.last().value(0).toBool()))
        QSKIP("Qt WebEngine could not render a page on this platform; the address seam is tested "
              "by tst_tool_catalog");
    QVERIFY(loaded);
    QCOMPARE(browser->property("url").toUrl().path(), QStringLiteral("/tools/md5/"));
    window->close();
    QTRY_VERIFY(!window);
}

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ToolBrowserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tool_browser.moc"
