// Signing in from the login view against the demo service, end to end.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/MessageBoxHook.h"
#include "usercentre/UserCenterPanel.h"

#include <QLineEdit>
#include <QtTest>

// Each slot starts its own demo service and shell, so no login state is carried from one slot to
// the next.
class LoginDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seededAccountsSignIn_data();
    void seededAccountsSignIn();
    void wrongPasswordIsReported();
};

// Both seeded accounts share the password used below; the rows differ in level and in whether the
// avatar comes from the service or is built in.
void LoginDemoTest::seededAccountsSignIn_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("avatarDownloaded");
    QTest::newRow("personal, uploaded avatar")
        << QStringLiteral("demo2") << QStringLiteral("个人专业版") << true;
    QTest::newRow("flagship, built-in avatar")
        << QStringLiteral("demo5") << QStringLiteral("企业旗舰版") << false;
}

void LoginDemoTest::seededAccountsSignIn()
{
    QFETCH(QString, account);
    QFETCH(QString, level);
    QFETCH(bool, avatarDownloaded);

    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    LoginView* view = shell.window().view<LoginView>();
    named<QLineEdit>(view, "accountEdit")->setText(account);
    named<QLineEdit>(view, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(view, "loginButton")->click();

    // Login completes asynchronously, so QTRY waits for the session to be filled in.
    QTRY_VERIFY(shell.session().loggedIn);
    QCOMPARE(shell.session().userName, account);
    QCOMPARE(shell.session().level, level);
    QVERIFY(shell.session().creditBalance > 0);
    QVERIFY(!shell.session().avatarImage.isEmpty());
    // The uploaded avatar is the service's picture (PNG); the built-in one is a GIF.
    QCOMPARE(shell.session().avatarImage.startsWith("GIF89a"), !avatarDownloaded);
    QVERIFY(shell.window().view<UserCenterPanel>()->isVisible());
    // A successful login raises no message box at all.
    QVERIFY(MessageBoxHook::records().isEmpty());
}

// A wrong password gives exactly one box with the service's wording and leaves the session logged
// out.
void LoginDemoTest::wrongPasswordIsReported()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    LoginView* view = shell.window().view<LoginView>();
    named<QLineEdit>(view, "accountEdit")->setText(QStringLiteral("demo1"));
    named<QLineEdit>(view, "passwordEdit")->setText(QStringLiteral("not-the-password"));
    named<KitButton>(view, "loginButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("用户名或密码有误,请确认后重新登录"));
    QVERIFY(!shell.session().loggedIn);
}

QTEST_MAIN(LoginDemoTest)
#include "tst_login_demo.moc"
