// Against the demo service, end to end: a new user registers with the code from the demo
// SMS inbox, logs in, changes both passwords and recovers them with the image code.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "DemoServer.h"
#include "scripts/RecoveryScripts.h"
#include "scripts/RegistrationScripts.h"
#include "stores/DemoDatabase.h"

#include "protocol/GbkText.h"
#include "protocol/HostCookieJar.h"
#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"
#include "session/LoginView.h"
#include "session/RecoverPasswordView.h"
#include "session/RegisterView.h"
#include "ui/KitButton.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "usercentre/ChangePasswordView.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <qcoro/qcorotask.h>

// One long slot, because each step needs the state the step before it left behind: the registered
// account, its passwords and the phone's inbox.
class AccountDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registerSignInChangeAndRecover();
};

void AccountDemoTest::registerSignInChangeAndRecover()
{
    // Each run starts its own demo service, so the phone number and the "newbie01" account are
    // fresh.
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    // The shell is pointed at the three demo endpoints: the service, the file server and the
    // outside origin that serves the SMS inbox.
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    const QString phone = QStringLiteral("13911112222");

    // Register: the code comes from the demo SMS inbox page.
    shell.window()
        .view<LoginView>()
        ->findChild<KitLink*>(QStringLiteral("registerLink"))
        ->clicked();
    auto* reg = shell.window().view<RegisterView>();
    QVERIFY(reg->isVisible());
    named<QLineEdit>(reg, "phoneEdit")->setText(phone);
    named<KitButton>(reg, "codeButton")->click();
    // The code request is answered asynchronously, so QTRY waits for the single box it raises.
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("验证码已成功发送至您的手机,请及时查收并在三分钟内使用。"));
    // Straight after sending, the code button's text reads "180" instead of its label.
    QCOMPARE(named<KitButton>(reg, "codeButton")->text(), QStringLiteral("180"));

    // A separate HttpTransport reads the inbox page the way an outside client would; the body is
    // decoded with GbkText before the six-digit code is pulled out.
    HttpTransport reader;
    const HttpResult inbox = QCoro::waitFor(
        reader.request(service.outsideOrigin() + QStringLiteral("/sms-inbox?phone=") + phone, {}));
    const QString code = QRegularExpression(QStringLiteral("验证码为(\\d{6})"))
                             .match(GbkText::decode(inbox.body))
                             .captured(1);
    QCOMPARE(code.size(), 6);

    // The account is typed with a capital letter; the login view later holds it in lower case.
    named<QLineEdit>(reg, "accountEdit")->setText(QStringLiteral("Newbie01"));
    named<QLineEdit>(reg, "passwordEdit")->setText(QStringLiteral("first1"));
    named<QLineEdit>(reg, "payPasswordEdit")->setText(QStringLiteral("firstpay1"));
    named<QLineEdit>(reg, "nameEdit")->setText(QStringLiteral("赵六"));
    named<QLineEdit>(reg, "smsCodeEdit")->setText(code);
    // setNextAnswer answers Confirmed to the next box that asks. The count of 3 means registration
    // adds two boxes to the one from the code request.
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(reg, "registerButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 3);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("注册成功,请牢记您的注册信息"));

    // Log in with the name the login view was given.
    LoginView* login = shell.window().view<LoginView>();
    QVERIFY(login->isVisible());
    // The login view is given the lower-cased form of the name typed at registration.
    QCOMPARE(named<QLineEdit>(login, "accountEdit")->text(), QStringLiteral("newbie01"));
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("first1"));
    named<KitButton>(login, "loginButton")->click();
    QTRY_VERIFY(shell.session().loggedIn);
    QCOMPARE(shell.session().level, QStringLiteral("个人普通版"));
    QCOMPARE(shell.session().realName, QStringLiteral("赵六"));

    // Change the pay password, then the login password (which ends the process).
    auto* change = shell.window().view<ChangePasswordView>();
    shell.window().showView(change);
    named<QLineEdit>(change, "payCurrentEdit")->setText(QStringLiteral("firstpay1"));
    named<QLineEdit>(change, "payNewEdit")->setText(QStringLiteral("secondpay2"));
    named<QLineEdit>(change, "payConfirmEdit")->setText(QStringLiteral("secondpay2"));
    // The box count is taken here so the pay change can be checked as "two more boxes" whatever
    // came before.
    const qsizetype before = MessageBoxHook::records().size();
    named<KitButton>(change, "changePayButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), before + 2);
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("支付密码修改成功并已实时生效,请牢记新密码"));
    // The new pay password is checked in the demo database itself, not only through the message
    // box.
    QVERIFY(service.database().checkPayPassword(QStringLiteral("newbie01"),
                                                QStringLiteral("secondpay2")));

    named<QLineEdit>(change, "loginCurrentEdit")->setText(QStringLiteral("first1"));
    named<QLineEdit>(change, "loginNewEdit")->setText(QStringLiteral("second2"));
    named<QLineEdit>(change, "loginConfirmEdit")->setText(QStringLiteral("second2"));
    named<KitButton>(change, "changeLoginButton")->click();
    // A changed login password ends the process; the harness counts that call instead of exiting,
    // so the test can go on to check the database.
    QTRY_COMPARE(shell.platform().endProcessCalls, 1);
    QVERIFY(service.database().authenticate(QStringLiteral("newbie01"), QStringLiteral("second2")));

    // Recover both with the image code; the new passwords arrive in the inbox.
    QPointer<RecoverPasswordView> recovery =
        RecoverPasswordView::open(shell.context(), &shell.window());
    // Waiting for the code picture means its request has completed, so the recovery session cookie
    // should be in the jar.
    QTRY_VERIFY(!recovery->codePictureBytes().isEmpty());
    QString session;
    // The server keys each image code by the session cookie, so the test reads the cookie from the
    // client's jar to ask the server for the code it drew.
    for (const QNetworkCookie& cookie :
         shell.context().client()->transport()->cookieJar()->cookies()) {
        if (cookie.name() == RecoveryScripts::cookieName())
            session = QString::fromLatin1(cookie.value());
    }
    const QString imageCode = service.server().recovery().imageCodeFor(session);
    QCOMPARE(imageCode.size(), 6);
    named<QLineEdit>(recovery, "accountEdit")->setText(QStringLiteral("newbie01"));
    named<QLineEdit>(recovery, "phoneEdit")->setText(phone);
    // The code is typed in lower case, so recovery has to accept it regardless of letter case.
    named<QLineEdit>(recovery, "codeEdit")->setText(imageCode.toLower());
    named<KitButton>(recovery, "recoverButton")->click();
    QTRY_VERIFY(!recovery);
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("找回成功"));
    // The first message for the phone must be the one with both new passwords, or the match below
    // fails.
    const auto messages = service.server().smsInbox().messages(phone);
    const auto match =
        QRegularExpression(QStringLiteral("新登录密码：([0-9a-z]+)，新支付密码：([0-9a-z]+)。"))
            .match(messages.first().text);
    QVERIFY(match.hasMatch());
    // Both recovered passwords are checked against the database, which shows that recovery really
    // replaced them.
    QVERIFY(service.database().authenticate(QStringLiteral("newbie01"), match.captured(1)));
    QVERIFY(service.database().checkPayPassword(QStringLiteral("newbie01"), match.captured(2)));
}

QTEST_MAIN(AccountDemoTest)
#include "tst_account_demo.moc"
