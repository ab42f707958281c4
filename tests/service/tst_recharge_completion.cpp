// The demo service answering recharge orders after its delay: spent or returned credit,
// state and answer time, one order at a time, and orders still open across a restart.

#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeCompletion.h"
#include "stores/RechargeOrderStore.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Only account, target and price vary; business, record type and denomination are fixed, and the
// id is read only after the order has been placed.
RechargeOrder mobileOrder(const QString& account, const QString& target, qint64 price)
{
    RechargeOrder order;
    order.account = account;
    order.business = QStringLiteral("话费充值");
    order.recordType = QStringLiteral("手机充值");
    order.target = target;
    order.denomination = QStringLiteral("100");
    order.price = price;
    return order;
}

} // namespace

class TestRechargeCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
    void openOrdersSurviveARestart();

private:
    // One temporary folder holds a separate database file per test, so the restart test never sees
    // orders from answers.
    QTemporaryDir m_folder;
};

void TestRechargeCompletion::initTestCase()
{
    RequestLog::setEnabled(false);
    QVERIFY(m_folder.isValid());
}

// The expected outcome follows the target in every row: the two targets ending in 4444 expect 失败
// with the credit returned, and the others expect 成功 with the credit spent.
void TestRechargeCompletion::answers_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("creditBack");

    QTest::newRow("done") << "13800001234"
                          << "成功" << false;
    QTest::newRow("fixed line done") << "02144440000"
                                     << "成功" << false;
    QTest::newRow("failed") << "13800004444"
                            << "失败" << true;
    QTest::newRow("failed fuel card") << "1000113200000004444"
                                      << "失败" << true;
}

void TestRechargeCompletion::answers()
{
    QFETCH(QString, target);
    QFETCH(QString, state);
    QFETCH(bool, creditBack);

    DemoDatabase database;
    QVERIFY(DemoSeed::open(database, m_folder.filePath(QStringLiteral("answers.sqlite")), true));
    RechargeCompletion completion(&database, 150ms);
    // With this hook, placing an order wakes the completion itself, so the order below is answered
    // after the 150 ms delay without an explicit wake().
    database.setOrderPlacedHook([&completion] { completion.wake(); });
    // The spy is created before the order is placed, so the orderAnswered emission cannot be
    // missed.
    QSignalSpy answered(&completion, &RechargeCompletion::orderAnswered);

    const QString account = QStringLiteral("demo5");
    const auto before = database.account(account);
    QVERIFY(before);
    RechargeOrder order = mobileOrder(account, target, 9850);
    AccountRecord placed;
    // Placing moves the price from credit into frozen and leaves the order in 处理中. For example,
    // credit 100000 becomes 90150, and frozen rises by 9850.
    QCOMPARE(RechargeOrderStore(&database).place(order, &placed), RechargeOrderStore::Result::Done);
    QCOMPARE(placed.frozen, before->frozen + 9850);
    QCOMPARE(placed.credit, before->credit - 9850);
    QCOMPARE(RechargeOrderStore(&database).order(account, order.id)->state,
             QStringLiteral("处理中"));

    // QTRY_COMPARE keeps running the event loop, up to its default five seconds, so the
    // completion's timer can fire.
    QTRY_COMPARE(answered.size(), 1);
    // The signal carries the order id, the new state and the account, in that order.
    QCOMPARE(answered.first().at(0).toString(), order.id);
    QCOMPARE(answered.first().at(1).toString(), state);
    QCOMPARE(answered.first().at(2).toString(), account);
    const auto stored = RechargeOrderStore(&database).order(account, order.id);
    QVERIFY(stored);
    QCOMPARE(stored->state, state);
    // Both times are stored as text in this format, so an invalid parse would mean the answer time
    // was never written.
    const QDateTime answeredAt =
        QDateTime::fromString(stored->feedbackAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(answeredAt.isValid());
    QVERIFY(answeredAt >=
            QDateTime::fromString(stored->submittedAt, QStringLiteral("yyyy-MM-dd HH:mm:ss")));

    // Answering releases the frozen amount in either case. A failed order puts the 9850 back into
    // credit, while a done one keeps it spent.
    const auto after = database.account(account);
    QCOMPARE(after->frozen, before->frozen);
    QCOMPARE(after->credit, creditBack ? before->credit : before->credit - 9850);

    // Answered once: it has left the queue, so nothing further happens to it.
    QSqlQuery queued(database.connection());
    QVERIFY(queued.exec(QStringLiteral("SELECT COUNT(*) FROM recharge_completions")));
    QVERIFY(queued.next());
    QCOMPARE(queued.value(0).toInt(), 0);
}

void TestRechargeCompletion::openOrdersSurviveARestart()
{
    const QString path = m_folder.filePath(QStringLiteral("restart.sqlite"));
    const QString account = QStringLiteral("demo2");
    QString pendingId;
    qint64 credit = 0;
    {
        DemoDatabase database;
        QVERIFY(DemoSeed::open(database, path, true));
        credit = database.account(account)->credit;
        // The target ends in 4444, so this order is expected to fail and return its 4950.
        RechargeOrder order = mobileOrder(account, QStringLiteral("13900004444"), 4950);
        QCOMPARE(RechargeOrderStore(&database).place(order, nullptr),
                 RechargeOrderStore::Result::Done);
        pendingId = order.id;
        // The service stops before the order is due.
    }
    DemoDatabase database;
    QVERIFY(DemoSeed::open(database, path));
    QCOMPARE(RechargeOrderStore(&database).order(account, pendingId)->state,
             QStringLiteral("处理中"));
    // The window runs from 40 days ago to yesterday, so it holds the seeded history but not the
    // order placed just now.
    const QList<RechargeOrder> seeded =
        RechargeOrderStore(&database).orders(account, QDateTime::currentDateTime().addDays(-40),
                                             QDateTime::currentDateTime().addDays(-1));
    QVERIFY(!seeded.isEmpty());

    RechargeCompletion completion(&database, 50ms);
    QSignalSpy answered(&completion, &RechargeCompletion::orderAnswered);
    // No placement hook is set here, so wake() must be called to pick up the order left open in
    // the file.
    completion.wake();
    // Exactly one answer arrives: the reopened pending order, and none for the seeded history.
    QTRY_COMPARE(answered.size(), 1);
    QCOMPARE(RechargeOrderStore(&database).order(account, pendingId)->state,
             QStringLiteral("失败"));
    QCOMPARE(database.account(account)->credit, credit);
    // The seeded history, never placed through the service, is left as it was.
    const QList<RechargeOrder> history =
        RechargeOrderStore(&database).orders(account, QDateTime::currentDateTime().addDays(-40),
                                             QDateTime::currentDateTime().addDays(-1));
    QCOMPARE(history.size(), seeded.size());
    // The states are compared position by position, which relies on orders() returning the same
    // sequence both times.
    for (qsizetype i = 0; i < history.size(); ++i)
        QCOMPARE(history.at(i).state, seeded.at(i).state);
}

QTEST_GUILESS_MAIN(TestRechargeCompletion)
#include "tst_recharge_completion.moc"
