// "vardelo --demo": the demo service beside the client starts on free loopback ports with
// its data where it is told, the client's addresses point at it, and it ends when asked;
// a service that cannot start says why. The addresses are also settings of the user.
#include "app/DemoLaunch.h"
#include "session/core/AppConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Tests that DemoLaunch starts the service program, reports ready or failed, and stops it, and
// that AppConfig::fromEnvironment layers addresses in three steps: built-in values, then the
// user's settings file, then environment variables. initTestCase turns on QStandardPaths test mode
// once for the whole run. After every test, cleanup unsets each variable listed here and deletes
// the settings file, so addresses one test leaves behind cannot reach the next. The service
// program is looked up under ../bin, relative to the test executable.
const char* const AddressVariables[] = {
    "VARDELO_SERVICE_URL", "VARDELO_FILE_URL", "VARDELO_MOBINFO_URL", "VARDELO_QQPORTRAIT_URL",
    "VARDELO_IDINFO_URL",  "VARDELO_SITE_URL", "VARDELO_TOOLS_URL"};

// Reports whether a TCP connection to the URL's host and port opens within five seconds. A URL
// with no port gives port() of -1, which the quint16 cast turns into 65535.
bool listening(const QString& url)
{
    const QUrl address(url);
    QTcpSocket socket;
    socket.connectToHost(address.host(), quint16(address.port()));
    return socket.waitForConnected(5000);
}

} // namespace

class TestDemoLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void startsPointsAndStops();
    void failureSaysWhy();
    void addressesFromTheUsersSettings();
};

void TestDemoLaunch::initTestCase()
{
    // Test mode sends QStandardPaths' writable locations to folders kept apart from the user's own
    // for the rest of the run.
    QStandardPaths::setTestModeEnabled(true);
}

void TestDemoLaunch::cleanup()
{
    // Runs after each test function, including a failed one, so overrides never carry over.
    for (const char* name : AddressVariables)
        qunsetenv(name);
    QFile::remove(AppConfig::settingsPath());
}

void TestDemoLaunch::startsPointsAndStops()
{
    const QString program = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("../bin/vardelo-service"));
    // Fails with the path it tried when the service binary is not there or cannot be run.
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QTemporaryDir folder;
    // The new/Vardelo subfolders do not exist yet, so the isFile check further down shows the
    // missing folders and the database were created by the launch.
    const QString data = folder.filePath(QStringLiteral("new/Vardelo/demo.sqlite"));
    DemoLaunch demo;
    QSignalSpy ready(&demo, &DemoLaunch::ready);
    QSignalSpy failed(&demo, &DemoLaunch::failed);
    demo.start(program, data);
    // wait() returns false when the signal came before waiting began, so the spy's stored
    // emissions are checked too.
    QVERIFY(ready.wait(30000) || !ready.isEmpty());
    QVERIFY(failed.isEmpty());

    // The client's start-up values are the service's addresses, on loopback, and it listens.
    const AppConfig config = AppConfig::fromEnvironment();
    QCOMPARE(config.serviceBaseUrl, demo.serviceUrl());
    for (const QString& url : {config.serviceBaseUrl, config.fileBaseUrl, config.toolsOrigin}) {
        QVERIFY2(url.startsWith(QStringLiteral("http://127.0.0.1:")), qPrintable(url));
        QVERIFY2(listening(url), qPrintable(url));
    }
    QVERIFY(QFileInfo(data).isFile());

    demo.stop();
    QVERIFY(!demo.isRunning());
    // After stop, the service address no longer accepts connections.
    QVERIFY(!listening(config.serviceBaseUrl));
}

void TestDemoLaunch::failureSaysWhy()
{
    QTemporaryDir folder;
    DemoLaunch demo;
    QSignalSpy failed(&demo, &DemoLaunch::failed);
    // A fresh temporary folder holds no such program, so the start cannot succeed and failed must
    // carry a non-empty reason as its first argument.
    demo.start(folder.filePath(QStringLiteral("vardelo-service")),
               folder.filePath(QStringLiteral("demo.sqlite")));
    QVERIFY(failed.wait(10000) || !failed.isEmpty());
    QVERIFY(!failed.first().first().toString().isEmpty());
}

void TestDemoLaunch::addressesFromTheUsersSettings()
{
    // Built in, then the user's file, then the environment.
    const AppConfig builtIn = AppConfig::fromEnvironment();
    {
        // The scoped QSettings is destroyed at the closing brace, which flushes both values to the
        // file before fromEnvironment reads it.
        QSettings user(AppConfig::settingsPath(), QSettings::IniFormat);
        user.setValue(QStringLiteral("service/ServiceUrl"),
                      QStringLiteral("http://pay.example.net:9523"));
        user.setValue(QStringLiteral("service/ToolsUrl"),
                      QStringLiteral("http://tools.example.net/"));
    }
    AppConfig config = AppConfig::fromEnvironment();
    // The stored service URL gains a trailing slash and the tools URL loses one, so each key is
    // normalised its own way.
    QCOMPARE(config.serviceBaseUrl, QStringLiteral("http://pay.example.net:9523/"));
    QCOMPARE(config.toolsOrigin, QStringLiteral("http://tools.example.net"));
    // A key missing from the file keeps its built-in value.
    QCOMPARE(config.fileBaseUrl, builtIn.fileBaseUrl);

    // An environment variable outranks the file for its own key only; toolsOrigin still comes from
    // the file.
    qputenv("VARDELO_SERVICE_URL", "http://127.0.0.1:7000/");
    config = AppConfig::fromEnvironment();
    QCOMPARE(config.serviceBaseUrl, QStringLiteral("http://127.0.0.1:7000/"));
    QCOMPARE(config.toolsOrigin, QStringLiteral("http://tools.example.net"));
}

QTEST_GUILESS_MAIN(TestDemoLaunch)
#include "tst_demo_launch.moc"
