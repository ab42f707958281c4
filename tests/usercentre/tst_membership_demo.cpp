// Membership against the demo service, end to end: demo1 opens 个人专业版 with a voucher and
// logs in again at the new level; demo2 upgrades; demo4 switches to manual mode and
// claims today's reward.

#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "usercentre/AutoSignInDialog.h"
#include "usercentre/MembershipActions.h"
#include "usercentre/OpenServiceView.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/UserCenterPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

class TestMembershipDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openUpgradeClaimAndMode();

private:
    static void logIn(ShellHarness& shell, const QString& account);
};

// Logs the account in through the login view with the shared test password and waits for the
// session; clearing the hook afterwards leaves last() for the boxes that follow the login.
void TestMembershipDemo::logIn(ShellHarness& shell, const QString& account)
{
    auto* login = shell.window().view<LoginView>();
    named<QLineEdit>(login, "accountEdit")->setText(account);
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(login, "loginButton")->click();
    QTRY_VERIFY(shell.session().loggedIn);
    QCOMPARE(shell.session().userName, account);
    MessageBoxHook::clear();
}

void TestMembershipDemo::openUpgradeClaimAndMode()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    // The shell is pointed at the running demo service's addresses rather than a canned fixture.
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    MainWindow& window = shell.window();

    // demo1 (个人普通版, 700.00) opens with the free voucher.
    logIn(shell, QStringLiteral("demo1"));
    auto* panel = window.view<UserCenterPanel>();
    // For this lowest level the level button leads to the open-service view, which starts filled
    // with the account name and balance.
    named<KitButton>(panel, "levelButton")->click();
    auto* open = window.view<OpenServiceView>();
    QVERIFY(open->isVisible());
    QCOMPARE(named<QLineEdit>(open, "accountEdit")->text(), QStringLiteral("demo1"));
    QCOMPARE(named<KitLabel>(open, "balanceLabel")->text(),
             QStringLiteral("账户可用余额为 700 元"));
    named<QCheckBox>(open, "agreementBox")->click();
    named<QCheckBox>(open, "voucherBox")->click();
    named<QLineEdit>(open, "voucherEdit")->setFocus();
    named<QLineEdit>(open, "voucherEdit")->setText(QStringLiteral("VDQ300FREE01"));
    named<KitButton>(open, "useButton")->click();
    // Applying the voucher lowers the charge to 690, shown on the open button.
    QTRY_COMPARE(named<KitButton>(open, "openButton")->text(), QStringLiteral("690元   开通"));
    // Scripts the answer of the next box the open click raises.
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(open, "openButton")->click();
    // A successful opening logs the session out, so the account must log in again to take the new
    // level.
    QTRY_VERIFY(!shell.session().loggedIn);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("开通成功,点击确认重新登录"));
    QVERIFY(window.view<LoginView>()->isVisible());
    logIn(shell, QStringLiteral("demo1"));
    QCOMPARE(shell.session().level, QStringLiteral("个人专业版"));
    // 700 minus the 690 charged leaves the 10.0 balance read after logging in again.
    QCOMPARE(shell.session().fundsBalance, 10.0);
    // The opened account holds its two task vouchers.
    QCOMPARE(shell.session().taskCodes.split(QLatin1Char('#')).size(), 2);

    // demo2 (个人专业版, 2580.50) upgrades to 企业标准版 for 1600.
    named<QAction>(panel, "logoutAction")->trigger();
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    QTRY_VERIFY(!shell.session().loggedIn);
    logIn(shell, QStringLiteral("demo2"));
    named<KitButton>(panel, "levelButton")->click();
    auto* upgrade = window.view<UpgradeView>();
    QVERIFY(upgrade->isVisible());
    // For this account the level button leads to the upgrade view instead, with a fee of 1600.
    QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), QStringLiteral("1600元"));
    named<QCheckBox>(upgrade, "agreementBox")->click();
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(upgrade, "upgradeButton")->click();
    QTRY_VERIFY(!shell.session().loggedIn);
    logIn(shell, QStringLiteral("demo2"));
    QCOMPARE(shell.session().level, QStringLiteral("企业标准版"));
    // 2580.5 minus the 1600 fee leaves 980.5.
    QCOMPARE(shell.session().fundsBalance, 980.5);

    // demo4 (automatic, not yet credited today) switches to manual and claims by hand.
    named<QAction>(panel, "logoutAction")->trigger();
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    QTRY_VERIFY(!shell.session().loggedIn);
    // The platform clock is fixed at noon, so the day the reward is counted for does not depend on
    // when the test runs.
    shell.platform().clock = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
    logIn(shell, QStringLiteral("demo4"));
    // In automatic mode the sign-in button stays disabled.
    QVERIFY(!named<KitButton>(panel, "signInButton")->isEnabled());
    MembershipActions* actions = window.findChild<MembershipActions*>();
    actions->openAutoSignIn();
    // The dialog is reached through the actions object, which keeps a pointer to the one it
    // opened.
    AutoSignInDialog* dialog = actions->autoSignInDialog();
    QVERIFY(dialog);
    named<KitButton>(dialog, "manualButton")->click();
    QTRY_VERIFY(!shell.session().autoSignIn);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("手动签到设置成功"));
    QVERIFY(named<KitButton>(panel, "signInButton")->isEnabled());
    // Read before claiming so the reward is checked as a difference of 0.5.
    const double credit = shell.session().creditBalance;
    named<KitButton>(panel, "signInButton")->click();
    QTRY_VERIFY(shell.session().signedInToday);
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("消息提示"));
    QVERIFY(MessageBoxHook::last().text.startsWith(QStringLiteral("领取金额：0.50")));
    QCOMPARE(shell.session().creditBalance, credit + 0.5);
    // After one claim the button is disabled for the rest of the day.
    QVERIFY(!named<KitButton>(panel, "signInButton")->isEnabled());
}

QTEST_MAIN(TestMembershipDemo)
#include "tst_membership_demo.moc"
