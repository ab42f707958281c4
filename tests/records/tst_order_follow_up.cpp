// Following an accepted recharge order until the service answers it: against the demo
// service, the window's notice (and the desktop's) names the order and its outcome and the
// balances follow; an order placed meanwhile through another channel, or a seeded one, is
// never taken for the client's; after a logout, or with a query out while another account
// logs in, nothing is reported and nothing more is asked.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "DemoServiceRunner.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeOrder.h"
#include "stores/RechargeOrderStore.h"

#include "app/MainWindow.h"
#include "app/OrderNoticeBar.h"
#include "payment/PayPasswordDialog.h"
#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "records/core/OrderFollowUp.h"
#include "session/LoginView.h"
#include "session/core/AppContext.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBoxHook.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Short waits for the tests; the service answers in between.
OrderFollowUp::Pace testPace()
{
    return {{100ms, 200ms}, 30s};
}

} // namespace

class OrderFollowUpTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void reportsTheAnswer_data();
    void reportsTheAnswer();
    void anotherChannelsOrder_data();
    void anotherChannelsOrder();
    void seededOrdersAreNotOurs();
    void nothingAfterSignOut();
    void heldQueryIsDropped_data();
    void heldQueryIsDropped();

private:
    // Logs in (demo2 unless told) and places a 50 recharge for target through the
    // recharge view.
    void placeOrder(const QString& target, const QString& account = QStringLiteral("demo2"));
    // The only notice shown, once it is; empty when none came in time.
    QString awaitNotice();

    DemoServiceRunner m_demo;
    std::unique_ptr<ShellHarness> m_shell;
};

void OrderFollowUpTest::initTestCase()
{
    QVERIFY(m_demo.isRunning());
    m_demo.answerOrdersAfter(300ms);
}

void OrderFollowUpTest::init()
{
    m_shell = std::make_unique<ShellHarness>(m_demo.serviceUrl(), m_demo.fileUrl(),
                                             m_demo.outsideOrigin());
    m_shell->window().orderFollowUp()->setPace(testPace());
    m_shell->window().show();
}

void OrderFollowUpTest::cleanup()
{
    QVERIFY(m_shell->waitIdle());
    m_shell.reset();
}

void OrderFollowUpTest::placeOrder(const QString& target, const QString& account)
{
    LoginView* login = m_shell->window().view<LoginView>();
    named<QLineEdit>(login, "accountEdit")->setText(account);
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(login, "loginButton")->click();
    QTRY_VERIFY(m_shell->session().loggedIn);
    QVERIFY(m_shell->waitIdle());

    m_shell->window().navigateTo(Section::Recharge);
    MobilePage* page = named<MobilePage>(m_shell->window().view<RechargeView>(), "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setText(target);
    QVERIFY(m_shell->waitIdle());
    QTest::mouseClick(page->tileOf(QStringLiteral("50")), Qt::LeftButton);
    QVERIFY(m_shell->waitIdle());
    QCOMPARE(named<QLabel>(page, "mobilePriceLine")->text(), QStringLiteral("49.5元"));
    named<KitButton>(page, "mobileSubmitButton")->click();
    QPointer<PayPasswordDialog> dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
    named<KitButton>(dialog, "payButton")->click();
    QTRY_VERIFY(dialog.isNull());
}

QString OrderFollowUpTest::awaitNotice()
{
    OrderNoticeBar* bar = named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar");
    if (!QTest::qWaitFor([&] { return bar->isVisible(); }, 20000) || bar->notices().size() != 1)
        return {};
    return bar->notices().first();
}

void OrderFollowUpTest::reportsTheAnswer_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("creditSpent"); // cents
    QTest::addColumn<int>("firstWaitMs");

    QTest::newRow("done") << "13800138000"
                          << "充值成功：手机充值 13800138000，面额 50，支出 49.50 元（订单号 "
                          << 4950 << 100;
    QTest::newRow("failed, credit back")
        << "13800004444"
        << "充值失败：手机充值 13800004444，面额 50，49.50 元信用点已退回（订单号 " << 0 << 100;
    // The service answers (after 300 ms) before the first look, which also lists the answered
    // orders of the rows above: the new one is reported, and only it.
    QTest::newRow("answered before the first look")
        << "13900139000"
        << "充值成功：手机充值 13900139000，面额 50，支出 49.50 元（订单号 " << 4950 << 1500;
}

void OrderFollowUpTest::reportsTheAnswer()
{
    QFETCH(QString, target);
    QFETCH(QString, notice);
    QFETCH(int, creditSpent);
    QFETCH(int, firstWaitMs);

    OrderFollowUp::Pace pace = testPace();
    pace.steps.prepend(std::chrono::milliseconds(firstWaitMs));
    m_shell->window().orderFollowUp()->setPace(pace);
    const AccountRecord before = *m_demo.database().account(QStringLiteral("demo2"));
    placeOrder(target);
    if (QTest::currentTestFailed())
        return;
    QWidget* focused = QApplication::focusWidget();

    OrderNoticeBar* bar = named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar");
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 20000);
    QCOMPARE(bar->notices().size(), 1);
    const QString text = bar->notices().first();
    QVERIFY2(text.startsWith(notice), qPrintable(text));
    // The order number of the service's record, and nothing else, closes the line.
    const QString orderNumber = text.mid(notice.size()).chopped(1);
    const auto order =
        RechargeOrderStore(&m_demo.database()).order(QStringLiteral("demo2"), orderNumber);
    QVERIFY(order);
    QCOMPARE(order->target, target);
    QCOMPARE(m_shell->platform().desktopNotices,
             QStringList{text.left(4) + QLatin1Char('|') + text});
    // The notice takes nothing from the user: the focus stays where it was.
    QCOMPARE(QApplication::focusWidget(), focused);

    // The balances were refreshed once the answer came: spent or returned.
    QTRY_COMPARE(m_shell->session().frozenCredit, before.frozen / 100.0);
    QCOMPARE(m_shell->session().creditBalance, (before.credit - creditSpent) / 100.0);
    QVERIFY(m_shell->waitIdle());
    QVERIFY(!m_shell->window().orderFollowUp()->isActive());

    QTest::mouseClick(named<KitButton>(bar, "orderNoticeClose"), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
}

void OrderFollowUpTest::anotherChannelsOrder_data()
{
    // Targets of their own: an identical order of an earlier test in the last minutes
    // would be one more record the client's order cannot be told apart from.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("otherTarget");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("numbered");

    QTest::newRow("another number")
        << "13800138002"
        << "13700137000"
        << "充值成功：手机充值 13800138002，面额 50，支出 49.50 元（订单号 " << true;
    // The same number, face value and price in the same second: which one is the client's
    // cannot be told, so the notice says what it knows and names no order.
    QTest::newRow("the same order")
        << "13800138001"
        << "13800138001"
        << "充值成功：手机充值 13800138001，面额 50，支出 49.50 元（同一时间另有相同的订单，"
           "订单号无法确定）"
        << false;
}

void OrderFollowUpTest::anotherChannelsOrder()
{
    QFETCH(QString, target);
    QFETCH(QString, otherTarget);
    QFETCH(QString, notice);
    QFETCH(bool, numbered);

    // The moment the client's order is accepted, the same account orders through another
    // channel; the follow-up has started by then, before the success box is shown.
    OrderFollowUp* followUp = m_shell->window().orderFollowUp();
    QString otherNumber;
    bool followingBeforeTheBox = false;
    connect(&m_shell->account(), &AccountState::rechargeOrderPlaced, this, [&] {
        followingBeforeTheBox = followUp->isActive() && MessageBoxHook::records().isEmpty();
        RechargeOrder other;
        other.account = QStringLiteral("demo2");
        other.business = QStringLiteral("话费充值");
        other.recordType = QStringLiteral("手机充值");
        other.target = otherTarget;
        other.denomination = QStringLiteral("50");
        other.price = 4950;
        QCOMPARE(RechargeOrderStore(&m_demo.database()).place(other, nullptr),
                 RechargeOrderStore::Result::Done);
        otherNumber = other.id;
    });
    MessageBoxHook::clear();
    placeOrder(target);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(followingBeforeTheBox);
    QVERIFY(!otherNumber.isEmpty());

    const QString text = awaitNotice();
    QVERIFY2(text.startsWith(notice), qPrintable(text));
    QVERIFY(!text.contains(otherNumber));
    if (numbered) {
        const auto order = RechargeOrderStore(&m_demo.database())
                               .order(QStringLiteral("demo2"), text.mid(notice.size()).chopped(1));
        QVERIFY(order);
        QCOMPARE(order->target, target);
    } else {
        QCOMPARE(text, notice);
    }
    QVERIFY(m_shell->waitIdle());
    QTRY_VERIFY(!followUp->isActive());
    // One notice only: the other channel's order is not the client's to report.
    QCOMPARE(named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar")->notices().size(), 1);
}

void OrderFollowUpTest::seededOrdersAreNotOurs()
{
    // demo10k's records hold thousands of orders, some of them dated later today and some
    // never answered: none of them is reported, the client's own order is, and the
    // follow-up ends.
    const QString notice =
        QStringLiteral("充值成功：手机充值 13912345678，面额 50，支出 49.50 元（订单号 ");
    placeOrder(QStringLiteral("13912345678"), QStringLiteral("demo10k"));
    if (QTest::currentTestFailed())
        return;
    const QString text = awaitNotice();
    QVERIFY2(text.startsWith(notice), qPrintable(text));
    const auto order = RechargeOrderStore(&m_demo.database())
                           .order(QStringLiteral("demo10k"), text.mid(notice.size()).chopped(1));
    QVERIFY(order);
    QCOMPARE(order->target, QStringLiteral("13912345678"));
    QVERIFY(m_shell->waitIdle());
    QTRY_VERIFY(!m_shell->window().orderFollowUp()->isActive());
    QCOMPARE(named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar")->notices().size(), 1);
}

void OrderFollowUpTest::nothingAfterSignOut()
{
    placeOrder(QStringLiteral("13800138000"));
    OrderFollowUp* followUp = m_shell->window().orderFollowUp();
    QVERIFY(followUp->isActive());
    m_shell->account().logOut();
    QVERIFY(!followUp->isActive());

    // The service answers the order; the logged-out window says nothing and asks nothing.
    QTRY_VERIFY_WITH_TIMEOUT(RechargeOrderStore(&m_demo.database())
                                     .orders(QStringLiteral("demo2"),
                                             QDateTime::currentDateTime().addSecs(-60),
                                             QDateTime::currentDateTime().addSecs(60), {})
                                     .value(0)
                                     .state != QStringLiteral("处理中"),
                             10000);
    QVERIFY(m_shell->waitIdle());
    QVERIFY(!followUp->isActive());
    QVERIFY(!named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar")->isVisible());
    QVERIFY(m_shell->platform().desktopNotices.isEmpty());
}

void OrderFollowUpTest::heldQueryIsDropped_data()
{
    QTest::addColumn<bool>("anotherLogin");
    QTest::newRow("logout") << false;
    QTest::newRow("another account logs in") << true;
}

void OrderFollowUpTest::heldQueryIsDropped()
{
    QFETCH(bool, anotherLogin);

    // A service whose records say the accepted order is done, answering only on cue.
    LoopbackHttpFixture service;
    QVERIFY(service.start());
    service.setReplyText("/chaxun.php",
                         QStringLiteral("缴费充值记录#<>#1\r\n"
                                        "2026121400000001#<>#手机充值#<>#13800138000#<>##<>##<>#"
                                        "#<>#50#<>#49.50#<>#成功#<>#2026-12-14 10:00:00#<>#"
                                        "2026-12-14 10:00:05#<>##<>#\r\n"
                                        "查找完成#<>#共1条记录"));
    service.holdReplies(true);
    AppConfig config;
    config.serviceBaseUrl = service.baseUrl();
    AppContext context(config);
    OrderFollowUp followUp(context.account(), *context.client());
    followUp.setPace(testPace());
    QSignalSpy settled(&followUp, &OrderFollowUp::orderSettled);

    AccountState& account = context.account();
    account.logIn(QStringLiteral("demo2"), QStringLiteral("pass1234"),
                  ReplyFields(QStringLiteral("成功#<>#demo2#<>#个人专业版")), {});
    PendingOrder order;
    order.kind = QStringLiteral("话费充值");
    order.target = QStringLiteral("13800138000");
    order.denomination = QStringLiteral("50");
    order.price = 49.5;
    followUp.orderAccepted(account.generation(),
                           {order, QDateTime::currentDateTime(), QDateTime::currentDateTime()});
    QVERIFY(service.waitForRequests(1));
    QVERIFY(followUp.isQuerying());

    account.logOut();
    if (anotherLogin) {
        account.logIn(QStringLiteral("demo3"), QStringLiteral("pass1234"),
                      ReplyFields(QStringLiteral("成功#<>#demo3#<>#企业标准版")), {});
    }
    service.releaseHeld();
    QTRY_COMPARE(context.client()->transport()->inFlight(), 0);
    QVERIFY(!followUp.isActive());
    QCOMPARE(settled.size(), 0);
    QCOMPARE(service.requestCount(), 1);
}

QTEST_MAIN(OrderFollowUpTest)
#include "tst_order_follow_up.moc"
