// The vardelo-service program itself, started as a user would start it: a port it cannot
// open is named at once, with the option that moves it, before the data file is touched.

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

class TestServiceProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portThatCannotBeOpened_data();
    void portThatCannotBeOpened();
};

void TestServiceProgram::portThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("clientSetting");
    QTest::newRow("service") << "service"
                             << "VARDELO_SERVICE_URL";
    QTest::newRow("file") << "file"
                          << "VARDELO_FILE_URL";
    QTest::newRow("outside") << "outside"
                             << "VARDELO_MOBINFO_URL";
}

void TestServiceProgram::portThatCannotBeOpened()
{
    QFETCH(QString, role);
    QFETCH(QString, clientSetting);
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(taken.serverPort());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("demo.sqlite"));

    QStringList arguments{QStringLiteral("--data"), data, QStringLiteral("--quiet")};
    for (const QString& other :
         {QStringLiteral("service"), QStringLiteral("file"), QStringLiteral("outside")})
        arguments << QStringLiteral("--%1-port").arg(other) << (other == role ? port : "0");
    QProcess service;
    service.start(QStringLiteral(VARDELO_SERVICE_BINARY), arguments);
    QVERIFY(service.waitForFinished(60000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(service.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("port %1 (%2)").arg(port, role)), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("--%1-port").arg(role)), qPrintable(said));
    QVERIFY2(said.contains(clientSetting), qPrintable(said));
    // Said before the data file was opened (and seeded).
    QVERIFY(!QFile::exists(data));
}

QTEST_GUILESS_MAIN(TestServiceProgram)
#include "tst_service_program.moc"
