// A batch recharge against the demo service, each order exactly once: accepted rows are
// followed to their answer, refused ones keep the service's text, a wrong pay password stops
// the batch; an answer lost on the way back (a real proxy drops it) is found in the records
// and never sent again, a request that never arrived is offered for resending after the
// service has had time; a runner gone mid-run (a crash) leaves a journal that reopens with
// the row that was out looked for and the rest waiting for the user.
#include "DemoServer.h"
#include "DemoServiceRunner.h"
#include "DroppingProxy.h"
#include "data/DemoSeed.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeOrderStore.h"

#include "batch/core/BatchJournal.h"
#include "batch/core/BatchRunner.h"
#include "protocol/HttpTransport.h"
#include "session/core/AppContext.h"
#include "session/core/LoginExchange.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using Status = BatchRowStatus;

namespace {

// Every test here uses this account. Its journal file is removed in init, so each test starts
// without one.
const QString Account = QStringLiteral("demo5");

// Builds a mobile recharge row from a number, face value and price. Every other field keeps
// BatchRow's defaults.
BatchRow mobileRow(const QString& number, const QString& faceValue, double price)
{
    BatchRow row;
    row.kind = QStringLiteral("话费充值");
    row.number = number;
    row.faceValue = faceValue;
    row.price = price;
    return row;
}

// Short intervals, so sending and reconciling finish within the tests' timeouts.
BatchRunner::Pace shortPace()
{
    return {{150ms}, 1500ms, 2000ms};
}

} // namespace

class BatchRunnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void sendsBatch_data();
    void sendsBatch();
    void wrongPayPasswordStops();
    void lostAnswer_data();
    void lostAnswer();
    void reopensAfterCrash_data();
    void reopensAfterCrash();
    void pauseAndCancel();
    void logOutEndsRun();

private:
    std::unique_ptr<BatchRunner> makeRunner();
    // The service's orders for number placed by the test account.
    int ordersFor(const QString& number);
    bool settled(const BatchRunner& runner) const;

    DemoServiceRunner m_demo;
    std::unique_ptr<DroppingProxy> m_proxy;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<BatchJournal> m_journal;
};

void BatchRunnerTest::initTestCase()
{
    // Qt's test mode sends standard writable locations to test directories, keeping files written
    // there apart from real user data. Answers come 300 ms after each order, so rows can be seen
    // while out and while awaiting.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_demo.isRunning());
    m_demo.answerOrdersAfter(300ms);
}

void BatchRunnerTest::init()
{
    // A new proxy per test sits between the client and the demo service port. It can drop a set
    // number of requests or replies for a script, and it counts what it forwards.
    m_proxy = std::make_unique<DroppingProxy>(m_demo.server().servicePort());
    QVERIFY(m_proxy->isListening());
    AppConfig config;
    config.serviceBaseUrl = m_proxy->url();
    m_context = std::make_unique<AppContext>(config);
    // A 2000 ms exchange deadline makes a dropped reply turn into a failed exchange quickly.
    m_context->client()->transport()->setExchangeDeadline(2000);
    // waitFor runs the login coroutine to its end. The account is then logged in with the returned
    // fields, so the runner has a session.
    const LoginOutcome login = QCoro::waitFor(LoginExchange::run(
        *m_context->client(),
        LoginExchange::requestFields(Account, DemoSeed::loginPassword(), config.clientVersion)));
    QCOMPARE(login.kind, LoginOutcome::Kind::Success);
    m_context->account().logIn(Account, DemoSeed::loginPassword(), login.fields, {});
    // Removing the file before opening gives each test an empty journal.
    QFile::remove(BatchJournal::fileOf(Account));
    m_journal = std::make_unique<BatchJournal>();
    QVERIFY2(m_journal->open(Account), qPrintable(m_journal->error()));
}

void BatchRunnerTest::cleanup()
{
    // Waits until no exchange is in flight, then drops the journal, context and proxy in that
    // order.
    QTRY_COMPARE(m_context->client()->transport()->inFlight(), 0);
    m_journal.reset();
    m_context.reset();
    m_proxy.reset();
}

std::unique_ptr<BatchRunner> BatchRunnerTest::makeRunner()
{
    // The runner works on the shared account, client and journal, so logging the account out or
    // resetting the journal reaches it.
    auto runner =
        std::make_unique<BatchRunner>(m_context->account(), *m_context->client(), *m_journal);
    runner->setPace(shortPace());
    runner->setFollowUpPace({{100ms, 200ms}, 30s});
    return runner;
}

int BatchRunnerTest::ordersFor(const QString& number)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<RechargeOrder> orders =
        RechargeOrderStore(&m_demo.database()).orders(Account, now.addDays(-1), now.addDays(1));
    return int(std::count_if(orders.cbegin(), orders.cend(),
                             [&](const RechargeOrder& order) { return order.target == number; }));
}

bool BatchRunnerTest::settled(const BatchRunner& runner) const
{
    // Only these statuses are final. Pending, Submitting and Unconfirmed rows still have something
    // to do.
    return std::all_of(runner.rows().cbegin(), runner.rows().cend(), [](const BatchRow& row) {
        return row.status == Status::Succeeded || row.status == Status::Failed ||
               row.status == Status::Refused || row.status == Status::Invalid ||
               row.status == Status::Cancelled;
    });
}

void BatchRunnerTest::sendsBatch_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<QString>("prefix"); // numbers of their own per row of data
    // Each data row uses its own number prefix, so counts from ordersFor in one row don't include
    // the other's orders.
    QTest::newRow("one at a time") << 1 << "1360000";
    QTest::newRow("two at once") << 2 << "1370000";
}

void BatchRunnerTest::sendsBatch()
{
    QFETCH(int, concurrency);
    QFETCH(QString, prefix);

    // 1360000 plus 9 is an eight-digit number. With invalidReason set, the runner must not send
    // this row.
    BatchRow invalid = mobileRow(prefix + QStringLiteral("9"), QStringLiteral("50"), 49.5);
    invalid.invalidReason = QStringLiteral("号码格式不正确");
    // Mobile data names the number's carrier (a 136 number is 移动).
    BatchRow dataRow = mobileRow(prefix + QStringLiteral("0006"), QStringLiteral("100"), 9.7);
    dataRow.kind = QStringLiteral("流量充值");
    const QList<BatchRow> rows{
        mobileRow(prefix + QStringLiteral("0001"), QStringLiteral("50"), 49.5),
        mobileRow(prefix + QStringLiteral("4444"), QStringLiteral("50"), 49.5),
        mobileRow(prefix + QStringLiteral("0002"), QStringLiteral("300"), 295.5),
        mobileRow(prefix + QStringLiteral("0003"), QStringLiteral("50"), 40),
        invalid,
        mobileRow(prefix + QStringLiteral("0005"), QStringLiteral("100"), 98.5),
        dataRow};
    // By index: 0001 succeeds and 4444 fails after being accepted. The 300 row and the 50 row
    // priced 40 are refused, with the texts checked below. The invalid row stays Invalid and the
    // other two succeed.
    const QList<Status> expected{Status::Succeeded, Status::Failed,  Status::Refused,
                                 Status::Refused,   Status::Invalid, Status::Succeeded,
                                 Status::Succeeded};

    auto runner = makeRunner();
    runner->setConcurrency(concurrency);
    QSignalSpy progress(runner.get(), &BatchRunner::progressChanged);
    // create stores the rows in the journal and returns a positive id. The runner stays Idle until
    // start is given the pay password.
    const qint64 id = runner->create(rows);
    QVERIFY(id > 0);
    QCOMPARE(runner->state(), BatchRunner::State::Idle);
    runner->start(DemoSeed::payPassword());
    QCOMPARE(runner->state(), BatchRunner::State::Running);
    // mostOut is the largest number of rows Submitting at once, sampled on each rowChanged. It
    // must not exceed the concurrency.
    int mostOut = 0;
    connect(runner.get(), &BatchRunner::rowChanged, this, [&] {
        mostOut = std::max(mostOut, int(std::count_if(runner->rows().cbegin(),
                                                      runner->rows().cend(), [](const BatchRow& r) {
                                                          return r.status == Status::Submitting;
                                                      })));
    });
    QTRY_VERIFY_WITH_TIMEOUT(settled(*runner), 20000);
    QCOMPARE(runner->state(), BatchRunner::State::Finished);
    QVERIFY(mostOut <= concurrency);

    for (int i = 0; i < rows.size(); ++i) {
        const BatchRow& row = runner->rows().at(i);
        QCOMPARE(row.status, expected.at(i));
        // Accepted orders exist at the service exactly once: Succeeded and Failed rows have one
        // order, Refused and Invalid rows have none.
        QCOMPARE(ordersFor(row.number),
                 row.status == Status::Succeeded || row.status == Status::Failed ? 1 : 0);
        if (row.status == Status::Succeeded || row.status == Status::Failed) {
            const auto order =
                RechargeOrderStore(&m_demo.database()).order(Account, row.orderNumber);
            QVERIFY(order);
            QCOMPARE(order->target, row.number);
        }
    }
    QCOMPARE(runner->rows().at(2).serviceText,
             QStringLiteral("地区维护或无面值，暂不能充值 错误代码：10021"));
    QCOMPARE(runner->rows().at(3).serviceText,
             QStringLiteral("地区维护或无面值，暂不能充值 错误代码：10086"));
    // The last progress signal carries 6, 6 and 0. Six is the number of rows that are not Invalid.
    QCOMPARE(progress.last().at(0).toInt(), 6);
    QCOMPARE(progress.last().at(1).toInt(), 6);
    QCOMPARE(progress.last().at(2).toLongLong(), 0);

    // The journal holds what the runner shows, no password, and nothing is left to do.
    const auto journaled = m_journal->batchRows(id);
    QVERIFY(journaled);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(journaled->at(i).status, runner->rows().at(i).status);
        QCOMPARE(journaled->at(i).orderNumber, runner->rows().at(i).orderNumber);
    }
    QVERIFY(!m_journal->unfinishedBatch());
    QFile file(BatchJournal::fileOf(Account));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw journal bytes must not contain the pay password.
    QVERIFY(!file.readAll().contains(DemoSeed::payPassword().toUtf8()));
}

void BatchRunnerTest::wrongPayPasswordStops()
{
    auto runner = makeRunner();
    const QList<BatchRow> rows{
        mobileRow(QStringLiteral("13500000001"), QStringLiteral("50"), 49.5),
        mobileRow(QStringLiteral("13500000002"), QStringLiteral("50"), 49.5),
        mobileRow(QStringLiteral("13500000003"), QStringLiteral("50"), 49.5)};
    QVERIFY(runner->create(rows) > 0);
    // With a wrong pay password the first row is Refused with the service text. That same text
    // becomes the stop reason, the runner returns to Idle, and only one order request was
    // forwarded.
    runner->start(QStringLiteral("wrong-pay"));
    QTRY_COMPARE(runner->state(), BatchRunner::State::Idle);
    QCOMPARE(runner->rows().at(0).status, Status::Refused);
    QCOMPARE(runner->rows().at(0).serviceText, QStringLiteral("支付密码错误,请重新输入"));
    QCOMPARE(runner->stopReason(), QStringLiteral("支付密码错误,请重新输入"));
    QCOMPARE(runner->rows().at(1).status, Status::Pending);
    QCOMPARE(runner->rows().at(2).status, Status::Pending);
    QCOMPARE(m_proxy->forwarded(QStringLiteral("chongzhijiekou.php")), 1);

    // With the right password the rest goes.
    runner->start(DemoSeed::payPassword());
    QTRY_VERIFY_WITH_TIMEOUT(settled(*runner), 20000);
    QCOMPARE(runner->rows().at(1).status, Status::Succeeded);
    QCOMPARE(runner->rows().at(2).status, Status::Succeeded);
    QCOMPARE(ordersFor(QStringLiteral("13500000001")), 0);
}

void BatchRunnerTest::lostAnswer_data()
{
    QTest::addColumn<bool>("reachedService");
    QTest::addColumn<QString>("number");
    // In "answer lost" the service places the order but the proxy drops the reply. In "request
    // lost" the proxy drops the request before the service sees it.
    QTest::newRow("answer lost") << true << "13400000001";
    QTest::newRow("request lost") << false << "13410000002";
}

void BatchRunnerTest::lostAnswer()
{
    QFETCH(bool, reachedService);
    QFETCH(QString, number);
    const QString order = QStringLiteral("chongzhijiekou.php");
    if (reachedService)
        m_proxy->loseReplies(order, 1);
    else
        m_proxy->loseRequests(order, 1);

    auto runner = makeRunner();
    // The second number is the first ten digits plus 9, so 13400000001 gives 13400000009.
    const QString next = number.left(10) + QStringLiteral("9");
    QVERIFY(runner->create({mobileRow(number, QStringLiteral("50"), 49.5),
                            mobileRow(next, QStringLiteral("50"), 49.5)}) > 0);
    QList<BatchRunner::State> states;
    connect(runner.get(), &BatchRunner::stateChanged, this,
            [&] { states.append(runner->state()); });
    runner->start(DemoSeed::payPassword());
    // The missing answer turns row 0 Unconfirmed and the runner into Reconciling, while row 1
    // stays Pending.
    QTRY_COMPARE(runner->rows().at(0).status, Status::Unconfirmed);
    // Nothing more goes out while the answer is missing.
    QCOMPARE(runner->rows().at(1).status, Status::Pending);
    QTRY_VERIFY(states.contains(BatchRunner::State::Reconciling));

    if (reachedService) {
        // Found in the records with its number, followed to its answer, never sent again.
        QTRY_VERIFY_WITH_TIMEOUT(settled(*runner), 20000);
        const BatchRow& row = runner->rows().at(0);
        QCOMPARE(row.status, Status::Succeeded);
        const auto placed = RechargeOrderStore(&m_demo.database()).order(Account, row.orderNumber);
        QVERIFY(placed);
        QCOMPARE(placed->target, number);
        QCOMPARE(ordersFor(number), 1);
        // Two forwards: row 0 once and row 1 once.
        QCOMPARE(m_proxy->forwarded(order), 2);
    } else {
        // Not listed once the service has had time: offered, never resent on its own.
        QTRY_VERIFY_WITH_TIMEOUT(runner->canResend(0), 10000);
        QCOMPARE(runner->rows().at(0).status, Status::Unconfirmed);
        QTRY_COMPARE(runner->rows().at(1).status, Status::Succeeded);
        QCOMPARE(runner->state(), BatchRunner::State::Finished);
        QCOMPARE(ordersFor(number), 0);
        QVERIFY(m_journal->unfinishedBatch());
        // resend(1) is refused because row 1 already succeeded. resend(0) puts the runner back to
        // Idle, so start is needed to send the row.
        QVERIFY(!runner->resend(1));
        // Sent again only on the user's word, once.
        QVERIFY(runner->resend(0));
        QCOMPARE(runner->state(), BatchRunner::State::Idle);
        runner->start(DemoSeed::payPassword());
        QTRY_VERIFY_WITH_TIMEOUT(settled(*runner), 20000);
        QCOMPARE(runner->rows().at(0).status, Status::Succeeded);
        QCOMPARE(ordersFor(number), 1);
        // Again two forwards: the dropped request was never forwarded, so the count is the resent
        // row 0 plus row 1.
        QCOMPARE(m_proxy->forwarded(order), 2);
    }
    QCOMPARE(ordersFor(next), 1);
}

void BatchRunnerTest::reopensAfterCrash_data()
{
    QTest::addColumn<bool>("reachedService");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("order placed") << true << "1330000";
    QTest::newRow("order never arrived") << false << "1320000";
}

void BatchRunnerTest::reopensAfterCrash()
{
    QFETCH(bool, reachedService);
    QFETCH(QString, prefix);
    const QString order = QStringLiteral("chongzhijiekou.php");
    if (!reachedService)
        m_proxy->loseRequests(order, 1);
    const QList<BatchRow> rows{
        mobileRow(prefix + QStringLiteral("0001"), QStringLiteral("50"), 49.5),
        mobileRow(prefix + QStringLiteral("0002"), QStringLiteral("50"), 49.5),
        mobileRow(prefix + QStringLiteral("0003"), QStringLiteral("20"), 19.8)};

    auto runner = makeRunner();
    const qint64 id = runner->create(rows);
    runner->start(DemoSeed::payPassword());
    // start sends row 0 at once, so it is Submitting on return.
    QCOMPARE(runner->rows().at(0).status, Status::Submitting);
    // Gone with its first order out, as a kill would leave it.
    runner.reset();
    QTRY_COMPARE(m_context->client()->transport()->inFlight(), 0);
    QCOMPARE(m_proxy->forwarded(order), reachedService ? 1 : 0);
    // The journal already records row 0 as Submitting even though no reply came.
    QCOMPARE(m_journal->batchRows(id)->at(0).status, Status::Submitting);

    // The next login finds the batch unfinished.
    m_journal.reset();
    QCOMPARE(BatchJournal::unfinishedBatch(Account), std::optional<qint64>(id));
    m_journal = std::make_unique<BatchJournal>();
    QVERIFY(m_journal->open(Account));
    runner = makeRunner();
    QVERIFY(runner->open(id));
    // Opening a batch that has a Submitting row starts in Reconciling, to look for that row's
    // order.
    QCOMPARE(runner->state(), BatchRunner::State::Reconciling);
    if (reachedService) {
        QTRY_COMPARE(runner->rows().at(0).status, Status::Succeeded);
        QVERIFY(!runner->rows().at(0).orderNumber.isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(runner->canResend(0), 10000);
    }
    // The rows never sent wait for the user.
    QCOMPARE(runner->state(), BatchRunner::State::Idle);
    QCOMPARE(runner->rows().at(1).status, Status::Pending);
    QCOMPARE(m_proxy->forwarded(order), reachedService ? 1 : 0);

    // In the never-arrived case, row 0 has to be marked for resending before start.
    if (!reachedService)
        QVERIFY(runner->resend(0));
    runner->start(DemoSeed::payPassword());
    QTRY_VERIFY_WITH_TIMEOUT(settled(*runner), 20000);
    for (const BatchRow& row : runner->rows()) {
        QCOMPARE(row.status, Status::Succeeded);
        QCOMPARE(ordersFor(row.number), 1);
    }
    QVERIFY(!m_journal->unfinishedBatch());
}

void BatchRunnerTest::pauseAndCancel()
{
    auto runner = makeRunner();
    QList<BatchRow> rows;
    // Six rows, numbered 13100000000 to 13100000005.
    for (int i = 0; i < 6; ++i)
        rows.append(mobileRow(QStringLiteral("1310000000%1").arg(i), QStringLiteral("10"), 9.9));
    QVERIFY(runner->create(rows) > 0);
    runner->start(DemoSeed::payPassword());
    // Pausing right after start leaves row 0 out and holds back the rest.
    runner->pause();
    QCOMPARE(runner->state(), BatchRunner::State::Paused);
    // The order already out comes back; nothing more goes.
    QTRY_COMPARE(runner->rows().at(0).status, Status::Succeeded);
    QCOMPARE(runner->rows().at(1).status, Status::Pending);
    runner->resume();
    QTRY_VERIFY(runner->rows().at(1).status != Status::Pending);
    // Cancel marks the waiting rows Cancelled and the runner finishes. Row 1, already out, is
    // followed to its answer and ends Succeeded.
    runner->cancel();
    QTRY_COMPARE(runner->state(), BatchRunner::State::Finished);
    QCOMPARE(runner->rows().constLast().status, Status::Cancelled);
    QTRY_VERIFY_WITH_TIMEOUT(settled(*runner), 20000);
    // An order out when the batch was cancelled is not claimed to be cancelled.
    QCOMPARE(runner->rows().at(1).status, Status::Succeeded);
    // Each Succeeded row has exactly one order at the service, and every other row has none.
    for (const BatchRow& row : runner->rows())
        QCOMPARE(ordersFor(row.number), row.status == Status::Succeeded ? 1 : 0);
}

void BatchRunnerTest::logOutEndsRun()
{
    auto runner = makeRunner();
    const QList<BatchRow> rows{mobileRow(QStringLiteral("13000000001"), QStringLiteral("10"), 9.9),
                               mobileRow(QStringLiteral("13000000002"), QStringLiteral("10"), 9.9)};
    const qint64 id = runner->create(rows);
    runner->start(DemoSeed::payPassword());
    // Logged out with the first order out: its answer is dropped, nothing more is sent or
    // written, and the journal keeps the row to be looked for at the next login.
    m_context->account().logOut();
    QCOMPARE(runner->state(), BatchRunner::State::Idle);
    QTRY_COMPARE(m_context->client()->transport()->inFlight(), 0);
    QCOMPARE(m_proxy->forwarded(QStringLiteral("chongzhijiekou.php")), 1);
    // The journal keeps row 0 as Submitting and row 1 as Pending.
    const auto journaled = m_journal->batchRows(id);
    QCOMPARE(journaled->at(0).status, Status::Submitting);
    QCOMPARE(journaled->at(1).status, Status::Pending);
    QCOMPARE(runner->rows().at(1).status, Status::Pending);
    // A start after the logout does nothing: the runner stays Idle and the forward count stays at
    // one.
    runner->start(DemoSeed::payPassword());
    QCOMPARE(runner->state(), BatchRunner::State::Idle);
    QCOMPARE(m_proxy->forwarded(QStringLiteral("chongzhijiekou.php")), 1);
}

QTEST_MAIN(BatchRunnerTest)
#include "tst_batch_runner.moc"
