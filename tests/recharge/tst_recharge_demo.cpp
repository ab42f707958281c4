// End to end against the demo service: log in as a seeded account, price and order a
// mobile recharge from the recharge view; the balances follow the service.
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "DemoServiceRunner.h"
#include "data/PriceTable.h"
#include "stores/DemoDatabase.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "protocol/HttpTransport.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBoxHook.h"

#include <QLineEdit>
#include <QtTest>

class RechargeDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mobileRecharge();
    void kindTablesAgree();

private:
    DemoServiceRunner m_demo;
    std::unique_ptr<ShellHarness> m_shell;
};

void RechargeDemoTest::initTestCase()
{
    QVERIFY(m_demo.isRunning());
    m_shell = std::make_unique<ShellHarness>(m_demo.serviceUrl(), m_demo.fileUrl(),
                                             m_demo.outsideOrigin());
    m_shell->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
}

void RechargeDemoTest::mobileRecharge()
{
    LoginView* login = m_shell->window().view<LoginView>();
    named<QLineEdit>(login, "accountEdit")->setText(QStringLiteral("demo2"));
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(login, "loginButton")->click();
    QTRY_VERIFY(m_shell->session().loggedIn);
    QVERIFY(m_shell->waitIdle());
    const AccountRecord before = *m_demo.database().account(QStringLiteral("demo2"));
    QCOMPARE(m_shell->session().creditBalance, before.credit / 100.0);

    m_shell->window().navigateTo(Section::Recharge);
    RechargeView* view = m_shell->window().view<RechargeView>();
    MobilePage* page = named<MobilePage>(view, "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setText(QStringLiteral("13800138000"));
    QVERIFY(m_shell->waitIdle());
    QVERIFY(
        named<KitLabel>(page, "mobileCarrierLine")->text().endsWith(QStringLiteral("移动运营商")));
    QCOMPARE(named<QLabel>(page, "mobilePriceLine")->text(), QStringLiteral("98.5元"));
    QTest::mouseClick(page->tileOf(QStringLiteral("50")), Qt::LeftButton);
    QVERIFY(m_shell->waitIdle());
    QCOMPARE(named<QLabel>(page, "mobilePriceLine")->text(), QStringLiteral("49.5元"));
    QVERIFY(named<KitButton>(page, "mobileSubmitButton")->isEnabled());

    named<KitButton>(page, "mobileSubmitButton")->click();
    QPointer<PayPasswordDialog> dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    QCOMPARE(named<KitLabel>(dialog, "payAmountLine")->text(), QStringLiteral("49.5元"));
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
    named<KitButton>(dialog, "payButton")->click();
    QVERIFY(m_shell->waitIdle());
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(MessageBoxHook::last().text.startsWith(
        QStringLiteral("订单提交成功，等待充值\n订单：话费充值 ")));

    const AccountRecord after = *m_demo.database().account(QStringLiteral("demo2"));
    QCOMPARE(after.credit, before.credit - 4950);
    QCOMPARE(after.frozen, before.frozen + 4950);
    QCOMPARE(m_shell->session().creditBalance, after.credit / 100.0);
    QCOMPARE(m_shell->session().frozenCredit, after.frozen / 100.0);
}

// The client's kind table and the demo service's are two rows of one shape: every kind the
// client offers, the service prices and takes with the same names, field counts and
// record types.
void RechargeDemoTest::kindTablesAgree()
{
    QCOMPARE(PriceTable::kinds().size(), RechargeKinds::all().size());
    const RechargeState state;
    for (const RechargeKind& kind : RechargeKinds::all()) {
        const PriceTable::Kind* served = PriceTable::ofBusiness(kind.business);
        QVERIFY2(served, qPrintable(kind.business));
        QCOMPARE(served->lookup, kind.lookup);
        // Account, login password and keyword, then the page's choices (a page that gives
        // its fields itself is checked with its page).
        if (kind.priceFields)
            QCOMPARE(served->lookupFields, 3 + int(kind.priceFields(state, QString()).size()));
        QCOMPARE(served->orderFields, 7 + kind.orderDetails);
        QCOMPARE(served->recordTypes, kind.recordTypes);
    }
}

QTEST_MAIN(RechargeDemoTest)
#include "tst_recharge_demo.moc"
