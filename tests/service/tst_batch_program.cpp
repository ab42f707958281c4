// The vardelo-batch program itself against the demo service: killed with SIGKILL while an
// order is out and run again, the service holds exactly one order per row that went; and the
// lines and exit codes of runs with refused, failed, lost and unsendable rows.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeCompletion.h"
#include "stores/RechargeOrderStore.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// What one run printed and how it ended.
struct BatchRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    QStringList lines;
    QString errors;

    // The last line printed for a row of the file, split at its tabs.
    QStringList lastOf(int sourceLine) const
    {
        QStringList found;
        for (const QString& line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() == 7 && fields.first() == QString::number(sourceLine))
                found = fields;
        }
        return found;
    }
};

} // namespace

class TestBatchProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void killedAndRunAgain();
    void outcomes_data();
    void outcomes();

private:
    // Starts the program on a file of these lines, with the passwords on its standard input.
    std::unique_ptr<QProcess> start(const QString& home, const QString& csv,
                                    const QString& loginPassword, const QString& payPassword);
    BatchRun finish(QProcess& process);
    int ordersFor(const QString& target);

    QTemporaryDir m_dir;
    int m_runs = 0;
    DemoDatabase m_database;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<RechargeCompletion> m_completion;
};

void TestBatchProgram::initTestCase()
{
    RequestLog::setEnabled(false);
    QVERIFY(m_dir.isValid());
    QVERIFY2(DemoSeed::open(m_database, m_dir.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(m_database.errorString()));
    m_server = std::make_unique<DemoServer>(&m_database);
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    m_completion = std::make_unique<RechargeCompletion>(&m_database, 200ms);
    m_database.setOrderPlacedHook([completion = m_completion.get()] { completion->wake(); });
}

void TestBatchProgram::cleanupTestCase()
{
    m_database.setOrderPlacedHook(nullptr);
    m_server.reset();
    m_completion.reset();
}

std::unique_ptr<QProcess> TestBatchProgram::start(const QString& home, const QString& csv,
                                                  const QString& loginPassword,
                                                  const QString& payPassword)
{
    const QString file = m_dir.filePath(QStringLiteral("rows%1.csv").arg(++m_runs));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(csv.toUtf8()) != csv.toUtf8().size())
        return {};
    out.close();

    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("VARDELO_SERVICE_URL"),
               QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort()));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(VARDELO_BATCH_BINARY),
                   {QStringLiteral("--account"), QStringLiteral("demo5"), file});
    process->write((loginPassword + QLatin1Char('\n') + payPassword + QLatin1Char('\n')).toUtf8());
    process->closeWriteChannel();
    return process;
}

BatchRun TestBatchProgram::finish(QProcess& process)
{
    BatchRun run;
    // The service answers in this process: wait with its event loop running.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000))
        process.kill();
    process.waitForFinished(5000);
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

int TestBatchProgram::ordersFor(const QString& target)
{
    int count = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (const RechargeOrder& order :
         RechargeOrderStore(&m_database)
             .orders(QStringLiteral("demo5"), now.addDays(-1), now.addSecs(60)))
        count += order.target == target ? 1 : 0;
    return count;
}

void TestBatchProgram::killedAndRunAgain()
{
    const QString home = m_dir.filePath(QStringLiteral("killed"));
    // Rows 1-3 go before the slow one (7777), whose order the service keeps at once and
    // answers three seconds later: the run is killed in between. 5 fails, 6 is refused, 7 is
    // not a number, 8 and 9 wait behind.
    const QStringList numbers{"13600000001", "13600000002", "13600000003",
                              "13600007777", "13600004444", "13600004040",
                              "136000",      "13600000008", "13600000009"};
    QString csv = QStringLiteral("号码,面值,类型\n");
    for (const QString& number : numbers)
        csv += number + QStringLiteral(",10,话费\n");

    std::unique_ptr<QProcess> first =
        start(home, csv, DemoSeed::loginPassword(), DemoSeed::payPassword());
    QVERIFY(first);
    QVERIFY(QTest::qWaitFor([&] { return ordersFor(QStringLiteral("13600007777")) == 1; }, 60000));
    QCOMPARE(first->state(), QProcess::Running);
    first->kill(); // SIGKILL, while the slow order's answer is still held back
    const BatchRun killed = finish(*first);
    QCOMPARE(killed.exitStatus, QProcess::CrashExit);
    QCOMPARE(ordersFor(QStringLiteral("13600000008")), 0);

    std::unique_ptr<QProcess> second =
        start(home, csv, DemoSeed::loginPassword(), DemoSeed::payPassword());
    QVERIFY(second);
    const BatchRun resumed = finish(*second);
    QVERIFY2(resumed.exitCode == 0, qPrintable(resumed.errors));
    QVERIFY2(resumed.errors.contains(QStringLiteral("继续批次")), qPrintable(resumed.errors));

    // Exactly one order per row that went, none for the refused and the invalid row.
    for (const QString& number : numbers) {
        const int expected = number.endsWith(QStringLiteral("4040")) || number.size() != 11 ? 0 : 1;
        QVERIFY2(ordersFor(number) == expected, qPrintable(number));
    }
    const QStringList slow = resumed.lastOf(5);
    QCOMPARE(slow.at(4), QStringLiteral("成功"));
    QCOMPARE(slow.at(5).size(), 16);
    QCOMPARE(resumed.lastOf(6).at(4), QStringLiteral("失败"));
    QCOMPARE(resumed.lastOf(7).at(4), QStringLiteral("被拒绝"));
    QCOMPARE(resumed.lastOf(8).at(4), QStringLiteral("无效"));
    QCOMPARE(resumed.lastOf(10).at(4), QStringLiteral("成功"));

    // A third run of the same command sends nothing: the batch is over.
    std::unique_ptr<QProcess> third =
        start(home, csv, DemoSeed::loginPassword(), DemoSeed::payPassword());
    const BatchRun over = finish(*third);
    QCOMPARE(over.exitCode, 0);
    for (const QString& number : numbers)
        QVERIFY(ordersFor(number) <= 1);
}

void TestBatchProgram::outcomes_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("loginPassword");
    QTest::addColumn<QString>("payPassword");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("statuses"); // the last status of each row, in order
    QTest::addColumn<QString>("said");         // on a line of a row, or on standard error

    const QString login = DemoSeed::loginPassword();
    const QString pay = DemoSeed::payPassword();
    QTest::newRow("refused and failed rows")
        << "13500000001,10\n13500004040,10\n13500004444,20\n13500000001,10\n"
        << login << pay << 0 << QStringList{"成功", "被拒绝", "失败", "无效"}
        << "地区维护或无面值，暂不能充值 错误代码：10024";
    QTest::newRow("duplicate left out")
        << "13500000011,10\n13500000011,10\n"
        << login << pay << 0 << QStringList{"成功", "无效"} << "--send-duplicates";
    QTest::newRow("mobile data row") << "13500000061,100,流量\n13500000062,1G,流量\n"
                                     << login << pay << 0 << QStringList{"成功", "成功"} << "";
    QTest::newRow("lost reply found in the records")
        << "13500005555,10\n13500000051,10\n"
        << login << pay << 0 << QStringList{"成功", "成功"} << "";
    QTest::newRow("wrong pay password")
        << "13500000021,10\n13500000022,10\n"
        << login << "pay000000" << 4 << QStringList{"被拒绝", "待提交"} << "支付密码错误";
    QTest::newRow("nothing to send")
        << "12345,10\n13500000031,7\n"
        << login << pay << 2 << QStringList{"无效", "无效"} << "没有可以提交的行";
    QTest::newRow("wrong login password")
        << "13500000041,10\n"
        << "wrong999" << pay << 3 << QStringList{} << "用户名或密码有误";
}

void TestBatchProgram::outcomes()
{
    QFETCH(QString, csv);
    QFETCH(QString, loginPassword);
    QFETCH(QString, payPassword);
    QFETCH(int, exitCode);
    QFETCH(QStringList, statuses);
    QFETCH(QString, said);

    const QString home = m_dir.filePath(QStringLiteral("outcome%1").arg(m_runs));
    std::unique_ptr<QProcess> process = start(home, csv, loginPassword, payPassword);
    QVERIFY(process);
    const BatchRun run = finish(*process);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.errors + run.lines.join(QLatin1Char('\n'))));
    for (int i = 0; i < statuses.size(); ++i)
        QVERIFY2(run.lastOf(i + 1).value(4) == statuses.at(i), qPrintable(run.lines.join('\n')));
    QVERIFY2(run.lines.join(QLatin1Char('\n')).contains(said) || run.errors.contains(said),
             qPrintable(run.errors));
    // One order for each row that was accepted, none for the others.
    const QStringList rows = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < statuses.size(); ++i) {
        const QString number = rows.at(i).section(QLatin1Char(','), 0, 0);
        bool accepted = false;
        for (int j = 0; j < statuses.size(); ++j) {
            accepted = accepted || (rows.at(j).startsWith(number + QLatin1Char(',')) &&
                                    (statuses.at(j) == QStringLiteral("成功") ||
                                     statuses.at(j) == QStringLiteral("失败")));
        }
        QVERIFY2(ordersFor(number) == (accepted ? 1 : 0), qPrintable(number));
    }
    if (exitCode == 0)
        QVERIFY(run.lines.last().isEmpty() &&
                run.lines.at(run.lines.size() - 2).startsWith(QStringLiteral("合计")));
}

QTEST_GUILESS_MAIN(TestBatchProgram)
#include "tst_batch_program.moc"
