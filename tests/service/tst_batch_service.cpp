// The demo service as a batch recharge meets it: the trigger numbers that give a batch its
// refused, failed, slow and lost rows, and a batch of a thousand orders taken at a steady
// pace with every order and every cent accounted for.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeCompletion.h"
#include "stores/RechargeOrderStore.h"

#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// The seeded demo passwords, read once when the test binary starts; every fresh data file that
// init() opens through DemoSeed is checked against these same values.
const QString Login = DemoSeed::loginPassword();
const QString Pay = DemoSeed::payPassword();

} // namespace

// Each test function gets its own data file, server, completion, transport and client from init(),
// and cleanup() tears them down again, so counts of orders and credit figures start from the seed
// in every test.
class TestBatchService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void triggers_data();
    void triggers();
    void thousandOrders();

private:
    // Orders of one account placed from since up to a second after now; the extra second keeps
    // orders stamped in the current second inside the range.
    QList<RechargeOrder> ordersSince(const QString& account, const QDateTime& since) const;

    QTemporaryDir m_dir;
    // Numbers the data files, so each init() opens a file no earlier test has written to.
    int m_round = 0;
    // Held by unique_ptr because init() and cleanup() replace all of these for every test, not
    // just once per run.
    std::unique_ptr<DemoDatabase> m_database;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<RechargeCompletion> m_completion;
    std::unique_ptr<HttpTransport> m_transport;
    std::unique_ptr<ServiceClient> m_client;
};

void TestBatchService::initTestCase()
{
    // Done once for the whole run; the temporary directory must exist before init() builds file
    // paths inside it.
    RequestLog::setEnabled(false);
    QVERIFY(m_dir.isValid());
}

// A fresh data file per test: the figures of one test never depend on another's orders.
void TestBatchService::init()
{
    m_database = std::make_unique<DemoDatabase>();
    const QString path = m_dir.filePath(QStringLiteral("batch%1.sqlite").arg(++m_round));
    QVERIFY2(DemoSeed::open(*m_database, path), qPrintable(m_database->errorString()));
    m_server = std::make_unique<DemoServer>(m_database.get());
    // Port 0 for each of the three listeners lets the system pick free ports; servicePort() is
    // read afterwards for the client's URL.
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    m_completion = std::make_unique<RechargeCompletion>(m_database.get(), 100ms);
    // The hook holds a raw pointer to the completion object, so it must be cleared before that
    // object is destroyed; cleanup() does this.
    m_database->setOrderPlacedHook([completion = m_completion.get()] { completion->wake(); });
    m_transport = std::make_unique<HttpTransport>();
    m_client = std::make_unique<ServiceClient>(
        m_transport.get(), QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort()));
}

// The order matters: client and transport go first, the hook is cleared before the completion it
// points at is reset, and the database goes last because the server and the completion were both
// handed its raw pointer.
void TestBatchService::cleanup()
{
    m_client.reset();
    m_transport.reset();
    m_database->setOrderPlacedHook(nullptr);
    m_server.reset();
    m_completion.reset();
    m_database.reset();
}

QList<RechargeOrder> TestBatchService::ordersSince(const QString& account,
                                                   const QDateTime& since) const
{
    return RechargeOrderStore(m_database.get())
        .orders(account, since, QDateTime::currentDateTime().addSecs(1));
}

void TestBatchService::triggers_data()
{
    QTest::addColumn<QString>("payPassword");
    // Fields from the kind onwards: kind, target, denomination and price, then any fields that
    // kind needs beyond those.
    QTest::addColumn<QStringList>("order");  // kind onwards
    QTest::addColumn<QString>("reply");      // "" for no reply at all
    QTest::addColumn<bool>("heldBack");      // stored well before its reply is sent
    QTest::addColumn<QString>("finalState"); // "" when no order is kept
    // Cents taken from credit once the order reaches its final state, for example 990 for a price
    // of 9.9; zero for a failed order, whose credit comes back.
    QTest::addColumn<qint64>("spent");       // cents, once answered

    // Compared with the second field of an accepted reply; any other reply is compared whole.
    const QString accepted = QStringLiteral("成功");
    QTest::newRow("plain number") << Pay << QStringList{"话费充值", "13800001234", "10", "9.9"}
                                  << accepted << false << "成功" << qint64(990);
    QTest::newRow("refused number") << Pay << QStringList{"话费充值", "13800004040", "10", "9.9"}
                                    << "错误#<>#10024" << false << "" << qint64(0);
    QTest::newRow("refused data number")
        << Pay << QStringList{"流量充值", "13800004040", "100", "9.7", "移动"} << "错误#<>#10024"
        << false << "" << qint64(0);
    QTest::newRow("wrong pay password")
        << "pay000000" << QStringList{"话费充值", "13800001234", "10", "9.9"} << "失败" << false
        << "" << qint64(0);
    QTest::newRow("failed number") << Pay << QStringList{"话费充值", "13800004444", "10", "9.9"}
                                   << accepted << false << "失败" << qint64(0);
    QTest::newRow("slow reply") << Pay << QStringList{"话费充值", "13800007777", "10", "9.9"}
                                << accepted << true << "成功" << qint64(990);
    QTest::newRow("lost reply") << Pay << QStringList{"话费充值", "13800005555", "20", "19.8"} << ""
                                << false << "成功" << qint64(1980);
    QTest::newRow("lost data reply")
        << Pay << QStringList{"流量充值", "13800005555", "100", "9.7", "移动"} << "" << false
        << "成功" << qint64(970);
    // Same ending as the lost-reply rows, but on a fuel card number: the reply arrives and the
    // order succeeds, so the lost-reply behaviour does not apply to this kind.
    QTest::newRow("fuel card ending 5555 is no trigger")
        << Pay
        << QStringList{"油卡充值", "1000113200000005555", "50", "49.8", "中国石化", "13900000000"}
        << accepted << false << "成功" << qint64(4980);
}

void TestBatchService::triggers()
{
    QFETCH(QString, payPassword);
    QFETCH(QStringList, order);
    QFETCH(QString, reply);
    QFETCH(bool, heldBack);
    QFETCH(QString, finalState);
    QFETCH(qint64, spent);

    const QString account = QStringLiteral("demo5");
    const auto before = m_database->account(account);
    QVERIFY(before);
    // One second back, so an order stamped within the current second still counts.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);

    // (No QStringLiteral inside a coroutine: GCC cannot build its static data there.)
    const QString script = QStringLiteral("chongzhijiekou.php");
    // The request is account, login password, pay password, then the row's order fields.
    const QStringList request = QStringList{account, Login, payPassword} + order;
    std::optional<ServiceReply> answer;
    // The coroutine fills answer only when the reply or the transport failure arrives; until then
    // answer stays empty, which the held-back check relies on.
    auto send = [&]() -> QCoro::Task<> { answer = co_await m_client->call(script, request); };
    QCoro::Task<> sending = send();
    // For the slow number the order must be in the store within two seconds while answer is still
    // empty, showing the order is stored before the reply is sent.
    if (heldBack) {
        // The service keeps the order before its answer leaves (or is lost).
        QTRY_COMPARE_WITH_TIMEOUT(ordersSince(account, since).size(), 1, 2000);
        QVERIFY(!answer);
    }
    // QTRY keeps the event loop running, which the in-process server needs in order to answer at
    // all.
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 15000);
    const ReplyFields fields(answer->text);
    if (reply == QStringLiteral("成功")) {
        QCOMPARE(fields.text(1), reply);
        QCOMPARE(fields.count(), 3);
    } else {
        // For a lost reply this compares against the empty string, and the next check requires a
        // transport failure alongside it.
        QCOMPARE(answer->text, reply);
    }
    if (reply.isEmpty())
        QVERIFY2(!answer->failure.isEmpty(), "a lost reply is a transport failure");

    const QList<RechargeOrder> kept = ordersSince(account, since);
    // No order kept: the credit must be exactly as before, so a refusal never takes credit.
    if (finalState.isEmpty()) {
        QVERIFY(kept.isEmpty());
        QCOMPARE(m_database->account(account)->credit, before->credit);
        return;
    }
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().target, order.at(1));
    // Retried because an order's state can change after its reply, when the completion settles it;
    // a failing number ends in the failed state.
    QTRY_COMPARE(RechargeOrderStore(m_database.get()).order(account, kept.first().id)->state,
                 finalState);
    const auto after = m_database->account(account);
    QCOMPARE(after->credit, before->credit - spent);
    // Frozen back at its old figure: once settled, no part of the price stays held.
    QCOMPARE(after->frozen, before->frozen);
}

// One account's thousand orders, two at a time over kept-alive connections as the batch
// runner sends them: every one is taken (no guard of the port turns a money request away),
// kept once, answered, and the credit adds up.
void TestBatchService::thousandOrders()
{
    const QString account = QStringLiteral("demo5");
    const auto before = m_database->account(account);
    QVERIFY(before);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    constexpr int Orders = 1000;

    // Every 50th number ends in 4444: its order fails and its credit comes back.
    QList<QStringList> orders;
    int failedNumbers = 0;
    for (int i = 0; i < Orders; ++i) {
        // i = 0, 50, ..., 950 gives 20 failing numbers out of 1000.
        const bool fails = i % 50 == 0;
        failedNumbers += fails ? 1 : 0;
        // i = 50 gives 13900504444, i = 7 gives 13900000007; a regular number could only end in
        // 4444 at i = 4444, beyond the loop, so all 1000 targets differ.
        const QString number = fails ? QStringLiteral("1390%1").arg(i, 3, 10, QLatin1Char('0')) +
                                           QStringLiteral("4444")
                                     : QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
        orders << QStringList{account,
                              Login,
                              Pay,
                              QStringLiteral("话费充值"),
                              number,
                              QStringLiteral("1"),
                              QStringLiteral("1.05")};
    }
    const QString script = QStringLiteral("chongzhijiekou.php");
    const QString accepted = QStringLiteral("成功");
    int next = 0;
    int acceptedCount = 0;
    QStringList otherReplies;
    // Both senders share next; each takes its index with next++ before awaiting, and both
    // coroutines run on the single event-loop thread, so every order is sent exactly once.
    auto sender = [&]() -> QCoro::Task<> {
        while (next < Orders) {
            const ServiceReply reply = co_await m_client->call(script, orders.at(next++));
            if (ReplyFields(reply.text).text(1) == accepted)
                ++acceptedCount;
            else
                otherReplies << reply.text + reply.failure;
        }
    };
    QCoro::Task<> first = sender();
    QCoro::Task<> second = sender();
    // Up to four minutes for all 1000 replies to be counted, accepted or not.
    QTRY_VERIFY_WITH_TIMEOUT(acceptedCount + otherReplies.size() == Orders, 240000);
    QVERIFY2(otherReplies.isEmpty(), qPrintable(otherReplies.mid(0, 5).join(QLatin1Char('\n'))));

    const QList<RechargeOrder> kept = ordersSince(account, since);
    QCOMPARE(kept.size(), Orders);
    QSet<QString> targets;
    for (const RechargeOrder& order : kept)
        targets.insert(order.target);
    // One kept order per distinct target, so no order was stored twice.
    QCOMPARE(targets.size(), Orders);

    // Answered, every one: the failed ones gave their credit back.
    auto open = [&] {
        int count = 0;
        for (const RechargeOrder& order : ordersSince(account, since))
            count += order.state == QStringLiteral("处理中") ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 60000);
    const auto after = m_database->account(account);
    // 980 accepted orders at 105 cents: credit drops by 102900 cents; the 20 failed ones cost
    // nothing.
    QCOMPARE(after->credit, before->credit - qint64(Orders - failedNumbers) * 105);
    QCOMPARE(after->frozen, before->frozen);
}

QTEST_GUILESS_MAIN(TestBatchService)
#include "tst_batch_service.moc"
