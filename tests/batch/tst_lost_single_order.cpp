// A single recharge order whose answer is lost on the way back (a real proxy drops it): the
// network-failure box shows as before, the order is then found in the records and the user
// told "订单已提交" with its number, and followed to its answer. An order that never reached the
// service is reported "未找到 该订单，可以重新提交" once the service has had time, and may then be
// placed again. The service holds exactly the orders that were placed.
#include "DemoServer.h"
#include "DemoServiceRunner.h"
#include "DroppingProxy.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeOrderStore.h"

#include "app/MainWindow.h"
#include "app/OrderNoticeBar.h"
#include "batch/core/BatchJournal.h"
#include "batch/core/OrderLedger.h"
#include "payment/PayPasswordDialog.h"
#include "protocol/HttpTransport.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "records/core/OrderFollowUp.h"
#include "ui/KitButton.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"

#include <QLineEdit>
#include <QtTest>

using namespace std::chrono_literals;

class LostSingleOrderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void lostOrderIsReconciled_data();
    void lostOrderIsReconciled();
    void followedAfterRestart();

private:
    // Fills the mobile page with a 50 order for target and presses "支付" in its dialog.
    QPointer<PayPasswordDialog> pay(const QString& target);
    int ordersFor(const QString& target);

    DemoServiceRunner m_demo;
    std::unique_ptr<DroppingProxy> m_proxy;
    std::unique_ptr<ShellHarness> m_shell;
};

void LostSingleOrderTest::initTestCase()
{
    QVERIFY(m_demo.isRunning());
    m_demo.answerOrdersAfter(300ms);
    MessageBoxHook::enable(true);
}

void LostSingleOrderTest::init()
{
    m_proxy = std::make_unique<DroppingProxy>(m_demo.server().servicePort());
    m_shell =
        std::make_unique<ShellHarness>(m_proxy->url(), m_demo.fileUrl(), m_demo.outsideOrigin());
    m_shell->context().client()->transport()->setExchangeDeadline(2000);
    m_shell->window().orderFollowUp()->setPace({{100ms, 200ms}, 30s});
    m_shell->window().orderLedger()->setPace({{400ms}, 1500ms, 2000ms});
    m_shell->window().show();
    QFile::remove(BatchJournal::fileOf(QStringLiteral("demo2")));
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo2")));
    MessageBoxHook::clear();
}

void LostSingleOrderTest::cleanup()
{
    QVERIFY(m_shell->waitIdle());
    m_shell.reset();
    m_proxy.reset();
}

QPointer<PayPasswordDialog> LostSingleOrderTest::pay(const QString& target)
{
    m_shell->window().navigateTo(Section::Recharge);
    MobilePage* page = named<MobilePage>(m_shell->window().view<RechargeView>(), "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setText(target);
    m_shell->waitIdle();
    QTest::mouseClick(page->tileOf(QStringLiteral("50")), Qt::LeftButton);
    m_shell->waitIdle();
    named<KitButton>(page, "mobileSubmitButton")->click();
    QPointer<PayPasswordDialog> dialog = PayPasswordDialog::current();
    if (dialog) {
        named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
        named<KitButton>(dialog, "payButton")->click();
    }
    return dialog;
}

int LostSingleOrderTest::ordersFor(const QString& target)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<RechargeOrder> orders =
        RechargeOrderStore(&m_demo.database())
            .orders(QStringLiteral("demo2"), now.addDays(-1), now.addDays(1));
    return int(std::count_if(orders.cbegin(), orders.cend(),
                             [&](const RechargeOrder& order) { return order.target == target; }));
}

void LostSingleOrderTest::lostOrderIsReconciled_data()
{
    QTest::addColumn<bool>("reachedService");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("notice");
    QTest::newRow("answer lost") << true << "13800138011"
                                 << "订单已提交：话费充值 13800138011，支付金额 49.5元，订单号 ";
    QTest::newRow("request lost")
        << false << "13800138012"
        << "未找到该订单，可以重新提交：话费充值 13800138012，支付金额 49.5元";
}

void LostSingleOrderTest::lostOrderIsReconciled()
{
    QFETCH(bool, reachedService);
    QFETCH(QString, target);
    QFETCH(QString, notice);
    const QString script = QStringLiteral("chongzhijiekou.php");
    if (reachedService)
        m_proxy->loseReplies(script, 1);
    else
        m_proxy->loseRequests(script, 1);

    QPointer<PayPasswordDialog> dialog = pay(target);
    QVERIFY(dialog);
    // The order's own box says the network failed, as it always did; the dialog stays.
    QTRY_VERIFY(!MessageBoxHook::records().isEmpty());
    QVERIFY(MessageBoxHook::last().text.startsWith(ServiceNotices::networkFailureText()));
    QVERIFY(dialog);

    QVERIFY(m_shell->window().orderLedger()->isLookingFor(dialog->order()));
    // Pressed again while it is looked for, the order is not sent a second time.
    MessageBoxHook::clear();
    named<KitButton>(dialog, "payButton")->click();
    QTRY_VERIFY(!MessageBoxHook::records().isEmpty());
    QVERIFY2(MessageBoxHook::last().text.contains(QStringLiteral("正在核对充值记录")),
             qPrintable(MessageBoxHook::last().text));
    QVERIFY(dialog);

    OrderNoticeBar* bar = named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar");
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 15000);
    const QString found = bar->notices().constLast();
    QVERIFY2(found.startsWith(notice), qPrintable(found));
    QCOMPARE(ordersFor(target), reachedService ? 1 : 0);
    QCOMPARE(m_proxy->forwarded(script), reachedService ? 1 : 0);
    if (reachedService) {
        // Found answered already, or followed to its answer like any accepted order.
        QTRY_VERIFY_WITH_TIMEOUT(
            bar->notices().join(QLatin1Char('\n')).contains(QStringLiteral("充值成功")), 15000);
        QCOMPARE(ordersFor(target), 1);
    } else {
        // Now it may be placed again, once.
        named<KitButton>(dialog, "payButton")->click();
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(ordersFor(target), 1);
    }
    QVERIFY(m_shell->waitIdle());
}

void LostSingleOrderTest::followedAfterRestart()
{
    const QString target = QStringLiteral("13800138013");
    // The program ends right after the service accepted the order, before its answer.
    m_demo.answerOrdersAfter(1500ms);
    QPointer<PayPasswordDialog> dialog = pay(target);
    QTRY_VERIFY(dialog.isNull());
    OrderNoticeBar* bar = named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar");
    QVERIFY(!bar->isVisible());
    QVERIFY(m_shell->waitIdle());
    m_shell.reset();

    // The next start: the follow-up resumes at the account's login and reports the answer.
    m_shell =
        std::make_unique<ShellHarness>(m_proxy->url(), m_demo.fileUrl(), m_demo.outsideOrigin());
    m_shell->window().orderFollowUp()->setPace({{100ms, 200ms}, 30s});
    m_shell->window().show();
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo2")));
    bar = named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar");
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 15000);
    QVERIFY2(bar->notices().constFirst().startsWith(
                 QStringLiteral("充值成功：手机充值 13800138013，面额 50，支出 49.50 元（订单号 ")),
             qPrintable(bar->notices().constFirst()));
    m_demo.answerOrdersAfter(300ms);
    QCOMPARE(ordersFor(target), 1);
    // Answered: not followed again at the next login.
    BatchJournal journal;
    QVERIFY(journal.open(QStringLiteral("demo2")));
    QTRY_VERIFY(journal.ordersAwaiting().isEmpty());
}

QTEST_MAIN(LostSingleOrderTest)
#include "tst_lost_single_order.moc"
