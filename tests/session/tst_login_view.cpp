// Signing in from the login view: every reply form, the identity echo, the avatar and
// the bytes of the request.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "account/core/SettingsFile.h"
#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"
#include "protocol/ServiceClient.h"
#include "session/LoginView.h"
#include "session/core/RememberedAccount.h"
#include "ui/KitButton.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/PlaceholderRule.h"
#include "ui/ServiceNotices.h"
#include "usercentre/UserCenterPanel.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Joins reply fields; the same "#<>#" appears spelled out in the rows below.
const QString Separator = QStringLiteral("#<>#");

// A login reply with all 36 fields; field 2 names the account.
QString successReply(const QString& echoedName, const QString& avatarFlag = QStringLiteral("0"))
{
    // Fields that are not set stay empty. The test below reads f[3] as the funds balance (1234.5),
    // f[6] as credit (500.25), f[8] as the real name, f[13] "1" as sign-in available, f[18] as the
    // sign-in count (12), f[32] as the avatar flag, f[33] as the mood text and f[35] as the
    // service contact.
    QStringList f(36);
    f[0] = QStringLiteral("登录成功");
    f[1] = echoedName;
    f[2] = QStringLiteral("企业标准版");
    f[3] = QStringLiteral("1234.5");
    f[4] = QStringLiteral("20");
    f[5] = QStringLiteral("0");
    f[6] = QStringLiteral("500.25");
    f[7] = QStringLiteral("0");
    f[8] = QStringLiteral("张三");
    f[9] = QStringLiteral("13800138000");
    f[13] = QStringLiteral("1");
    f[18] = QStringLiteral("12");
    f[28] = QStringLiteral("0.35");
    f[29] = QStringLiteral("2025-01-01");
    f[32] = avatarFlag;
    f[33] = QStringLiteral("今天心情不错");
    f[34] = QStringLiteral("客服小王");
    f[35] = QStringLiteral("QQ 10001");
    return f.join(Separator);
}

} // namespace

// init and cleanup give every slot a fresh loopback server and shell, so canned replies, recorded
// requests and message boxes do not leak between tests.
class LoginViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void missingInputOnlyMovesFocus();
    void replyForms_data();
    void replyForms();
    void successFillsSessionAndShowsPanel();
    void foreignAccountEchoEndsProcess();
    void unsendableInputIsRefused_data();
    void unsendableInputIsRefused();
    void passwordMaskedFromFirstCharacter_data();
    void passwordMaskedFromFirstCharacter();
    void tabCyclesAndEnterSignsIn();
    void typedTextIsNotPlaceholderGrey();
    void lastAccountRemembered();

private:
    void typeAndLogin(const QString& account, const QString& password);
    void answer(const QString& reply);

    // m_view points into the shell's window and goes stale whenever m_shell is reset, so each test
    // that rebuilds the shell fetches it again.
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
    LoginView* m_view = nullptr;
};

// The server has to be started before the shell, because the shell is built with its base URL. The
// window is activated so that the focus checks have an active window to work in.
void LoginViewTest::init()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_view = m_shell->window().view<LoginView>();
    m_shell->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
}

void LoginViewTest::cleanup()
{
    // The shell, which holds the server's URL, is torn down before the server.
    m_shell.reset();
    m_server.reset();
}

// The reply is encoded with gbkBytes and served for every request to /denglu.php until it is
// replaced.
void LoginViewTest::answer(const QString& reply)
{
    CannedResponse response;
    response.body = gbkBytes(reply);
    m_server->setResponse("/denglu.php", response);
}

// setText fills the boxes directly, without the key and focus events that typing would send.
void LoginViewTest::typeAndLogin(const QString& account, const QString& password)
{
    named<QLineEdit>(m_view, "accountEdit")->setText(account);
    named<QLineEdit>(m_view, "passwordEdit")->setText(password);
    named<KitButton>(m_view, "loginButton")->click();
}

void LoginViewTest::missingInputOnlyMovesFocus()
{
    // The placeholders still shown count as missing: focus moves, nothing is sent.
    named<QLineEdit>(m_view, "accountEdit")->clearFocus();
    // Once the box loses focus, the placeholder is the box's actual text, not a Qt placeholder.
    QCOMPARE(named<QLineEdit>(m_view, "accountEdit")->text(), QStringLiteral("用户名"));
    named<KitButton>(m_view, "loginButton")->click();
    QTRY_VERIFY(named<QLineEdit>(m_view, "accountEdit")->hasFocus());
    named<QLineEdit>(m_view, "accountEdit")->setText(QStringLiteral("demo2"));
    named<QLineEdit>(m_view, "passwordEdit")->clearFocus();
    named<QLineEdit>(m_view, "passwordEdit")->setText(QStringLiteral("登录密码"));
    // The default button does the same check as the login button and moves focus to the password
    // box that still holds its placeholder.
    named<QPushButton>(m_view, "defaultLoginButton")->click();
    QTRY_VERIFY(named<QLineEdit>(m_view, "passwordEdit")->hasFocus());
    // No request is in flight and none reached the server, so the check ran before anything was
    // sent.
    QCOMPARE(m_shell->context().client()->transport()->inFlight(), 0);
    QCOMPARE(m_server->requestCount(), 0);
    QVERIFY(MessageBoxHook::records().isEmpty());
}

// Only the rows that count as a rejection of the credentials clear the password: a wrong version
// or an empty reply keeps it. A success tag with only three of its 36 fields is reported like a
// wrong password.
void LoginViewTest::replyForms_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("passwordCleared");

    const QString failed = QStringLiteral("登录失败");
    const QString wrong = QStringLiteral("用户名或密码有误,请确认后重新登录");
    QTest::newRow("wrong version")
        << QStringLiteral("版本不正确") << QStringLiteral("版本不正确，请到官方网站下载最新版本")
        << MessageBox::defaultTitle() << int(MessageBox::ErrorIcon) << false;
    QTest::newRow("wrong password")
        << failed << wrong << failed << int(MessageBox::WarningIcon) << true;
    QTest::newRow("empty reply") << QString() << ServiceNotices::networkFailureText() << failed
                                 << int(MessageBox::WarningIcon) << false;
    QTest::newRow("failure with more text")
        << QStringLiteral("登录失败,账户已冻结") << QStringLiteral("登录失败,账户已冻结") << failed
        << int(MessageBox::WarningIcon) << true;
    QTest::newRow("success with too few fields")
        << QStringLiteral("登录成功#<>#demo2#<>#个人专业版") << wrong << failed
        << int(MessageBox::WarningIcon) << true;
}

void LoginViewTest::replyForms()
{
    QFETCH(QString, reply);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(bool, passwordCleared);

    // Every row uses the same credentials, so only the reply decides the box and the state
    // afterwards.
    answer(reply);
    typeAndLogin(QStringLiteral("demo2"), QStringLiteral("secret"));
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    const MessageBoxRecord box = MessageBoxHook::last();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, icon);
    // The box is owned by the shell window, not by the login view.
    QCOMPARE(box.owner.data(), &m_shell->window());
    // The buttons come back after the reply is handled, so QTRY waits for that.
    QTRY_VERIFY(named<KitButton>(m_view, "loginButton")->isEnabled());
    QVERIFY(named<QPushButton>(m_view, "defaultLoginButton")->isEnabled());
    QCOMPARE(named<QLineEdit>(m_view, "accountEdit")->text(), QStringLiteral("demo2"));
    if (passwordCleared) {
        QVERIFY(named<QLineEdit>(m_view, "passwordEdit")->text().isEmpty());
        QTRY_VERIFY(named<QLineEdit>(m_view, "passwordEdit")->hasFocus());
    } else {
        QCOMPARE(named<QLineEdit>(m_view, "passwordEdit")->text(), QStringLiteral("secret"));
    }
    QVERIFY(!m_shell->session().loggedIn);
    QVERIFY(m_view->isVisible());
}

void LoginViewTest::successFillsSessionAndShowsPanel()
{
    // Avatar flag "1" makes the client fetch /zb_demo3.a after the login, which is why that path
    // gets a canned body.
    answer(successReply(QStringLiteral("demo3"), QStringLiteral("1")));
    CannedResponse avatar;
    avatar.body = QByteArray("GIF89a-not-really");
    m_server->setResponse("/zb_demo3.a", avatar);

    typeAndLogin(QStringLiteral("demo3"), QStringLiteral("秘密pw"));
    QTRY_VERIFY(m_shell->session().loggedIn);

    // The request: tag, the four fields, then the digest over the UTF-8 form.
    const RecordedRequest login = m_server->requests().first();
    QCOMPARE(login.requestLine, QByteArray("POST /denglu.php HTTP/1.1"));
    const QStringList fields{QStringLiteral("demo3"), QStringLiteral("秘密pw"),
                             QStringLiteral("2.35"), QStringLiteral("PC")};
    // The body must equal the frame built from the same four fields and then GBK-encoded, so the
    // non-ASCII password has to survive that encoding.
    QCOMPARE(login.body, gbkBytes(RequestFrame::build(fields)));

    const Session& s = m_shell->session();
    QCOMPARE(s.userName, QStringLiteral("demo3"));
    QCOMPARE(s.loginPassword, QStringLiteral("秘密pw"));
    QCOMPARE(s.level, QStringLiteral("企业标准版"));
    QCOMPARE(s.fundsBalance, 1234.5);
    QCOMPARE(s.creditBalance, 500.25);
    QCOMPARE(s.realName, QStringLiteral("张三"));
    QVERIFY(s.signInAvailable);
    QCOMPARE(s.signInCount, 12);
    QCOMPARE(s.serviceContact, QStringLiteral("QQ 10001"));
    QCOMPARE(s.avatarImage, QByteArray("GIF89a-not-really"));
    // The avatar GET is the second request, made only after the login reply has been read.
    QCOMPARE(m_server->requests().at(1).requestLine, QByteArray("GET /zb_demo3.a HTTP/1.1"));
    QCOMPARE(m_shell->window().view<AccountHomeView>()->moodText(), QStringLiteral("今天心情不错"));

    QVERIFY(m_shell->window().view<UserCenterPanel>()->isVisible());
    QVERIFY(!m_view->isVisible());
    QVERIFY(named<KitButton>(m_view, "loginButton")->isEnabled());
    QVERIFY(named<QPushButton>(m_view, "defaultLoginButton")->isEnabled());
    // After a successful login the password box is emptied or shows its placeholder again, and the
    // account box no longer holds the name.
    QVERIFY(named<QLineEdit>(m_view, "passwordEdit")->text().isEmpty() ||
            named<QLineEdit>(m_view, "passwordEdit")->text() == QStringLiteral("登录密码"));
    QVERIFY(named<QLineEdit>(m_view, "accountEdit")->text() != QStringLiteral("demo3"));
    QVERIFY(MessageBoxHook::records().isEmpty());
    QCOMPARE(m_shell->platform().endProcessCalls, 0);
}

void LoginViewTest::foreignAccountEchoEndsProcess()
{
    // The echo is compared exactly: another letter case is another account.
    answer(successReply(QStringLiteral("Demo3")));
    typeAndLogin(QStringLiteral("demo3"), QStringLiteral("pw"));
    // The mismatched echo ends the process without showing any box.
    QTRY_COMPARE(m_shell->platform().endProcessCalls, 1);
    QVERIFY(!m_shell->session().loggedIn);
    QVERIFY(MessageBoxHook::records().isEmpty());
}

// A separator fragment at either end is refused as well, because the joined frame would still hold
// the separator: "pw#<>" followed by "#<>#" gives "pw#<>#<>#", which the service would split after
// "pw#<>#".
void LoginViewTest::unsendableInputIsRefused_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    const QString separator = ServiceNotices::refusedInputText();
    QTest::newRow("separator inside") << "demo3"
                                      << "pw#<>#x" << separator;
    QTest::newRow("fragment at the end") << "demo3"
                                         << "pw#<>" << separator;
    QTest::newRow("fragment at the start") << "<>#demo3"
                                           << "pw" << separator;
    // The line-break row has its own message; the emoji row quotes the character and its code
    // point.
    QTest::newRow("line break") << "demo3\r\n"
                                << "pw"
                                << QStringLiteral(
                                       "输入内容不能包含换行符、制表符等控制字符,请删除后重试");
    QTest::newRow("emoji") << "demo3"
                           << "pw😀"
                           << QStringLiteral(
                                  "输入内容中的字符“😀”(U+1F600)无法发送,请删除或替换后重试");
}

void LoginViewTest::unsendableInputIsRefused()
{
    // Refused with a box before anything is sent: the service would read other fields, or
    // other characters, than the ones typed.
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // Serving a successful reply means that requestCount() == 0 below can only pass if the client
    // refused to send at all.
    answer(successReply(account));
    typeAndLogin(account, password);
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    QCOMPARE(MessageBoxHook::last().owner.data(), &m_shell->window());
    QVERIFY(named<KitButton>(m_view, "loginButton")->isEnabled());
    QCOMPARE(m_server->requestCount(), 0);
    QVERIFY(!m_shell->session().loggedIn);
}

void LoginViewTest::passwordMaskedFromFirstCharacter_data()
{
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<bool>("paste");
    QTest::newRow("typed, never focused") << false << false;
    QTest::newRow("pasted, never focused") << false << true;
    QTest::newRow("typed after the remembered name") << true << false;
    QTest::newRow("pasted after the remembered name") << true << true;
}

void LoginViewTest::passwordMaskedFromFirstCharacter()
{
    // The window is never activated (a display without a window manager): the password box
    // gets no focus-in before the keys arrive.
    QFETCH(bool, remembered);
    QFETCH(bool, paste);
    // The shell is torn down so it can be rebuilt after the remembered account is stored and after
    // another window has taken activation.
    m_shell.reset();
    // The account is stored before the shell is built, so the view picks it up when it starts.
    if (remembered)
        QVERIFY(RememberedAccount::store(QStringLiteral("demo3")));
    QWidget other;
    other.setObjectName(QStringLiteral("otherWindow"));
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_view = m_shell->window().view<LoginView>();
    m_shell->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window()));
    // The platform activates a window it shows; the other one takes that back.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The shell's window is shown but not active, which is the condition the keys must arrive
    // under.
    QVERIFY(!m_shell->window().isActiveWindow());

    QLineEdit* password = named<QLineEdit>(m_view, "passwordEdit");
    // The password box starts with its placeholder as real text, and that text must go away rather
    // than be added to.
    QCOMPARE(password->text(), QStringLiteral("登录密码"));
    if (paste) {
        QGuiApplication::clipboard()->setText(QStringLiteral("secret"));
        QTest::keySequence(password, QKeySequence::Paste);
    } else {
        QTest::keyClicks(password, QStringLiteral("secret"));
    }
    QCOMPARE(password->text(), QStringLiteral("secret"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // Six characters shown and none of them 's' means every character was masked, the first one
    // included.
    QVERIFY2(!password->displayText().contains(QLatin1Char('s')),
             qPrintable(password->displayText()));
    QCOMPARE(password->displayText().size(), 6);
    QCOMPARE(named<QLineEdit>(m_view, "accountEdit")->text(),
             remembered ? QStringLiteral("demo3") : QStringLiteral("用户名"));

    // And it logs in with what was typed.
    answer(successReply(QStringLiteral("demo3")));
    named<QLineEdit>(m_view, "accountEdit")->setText(QStringLiteral("demo3"));
    named<KitButton>(m_view, "loginButton")->click();
    QTRY_VERIFY(m_shell->session().loggedIn);
    // Field 0 of the frame is the account and field 1 the password, so value(1) is what was typed
    // or pasted.
    QCOMPARE(m_server->requests().constFirst().frameFields().value(1), QStringLiteral("secret"));
}

// Tab from the password box goes back to the account box, so focus cycles between the two boxes
// only.
void LoginViewTest::tabCyclesAndEnterSignsIn()
{
    answer(QStringLiteral("登录失败"));
    QLineEdit* account = named<QLineEdit>(m_view, "accountEdit");
    QLineEdit* password = named<QLineEdit>(m_view, "passwordEdit");
    account->setFocus();
    QTRY_VERIFY(account->hasFocus());
    QTest::keyClicks(account, QStringLiteral("demo2"));
    QTest::keyClick(account, Qt::Key_Tab);
    QTRY_VERIFY(password->hasFocus());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QTest::keyClick(password, Qt::Key_Tab);
    QTRY_VERIFY(account->hasFocus());
    QTest::keyClick(account, Qt::Key_Tab);
    QTRY_VERIFY(password->hasFocus());
    QTest::keyClicks(password, QStringLiteral("secret"));
    // Enter presses the default button, which logs in as the login button does.
    QTest::keyClick(password, Qt::Key_Return);
    // One request reaching the server shows that Return logged in exactly once.
    QTRY_COMPARE(m_server->requestCount(), qsizetype(1));
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("用户名或密码有误,请确认后重新登录"));
}

void LoginViewTest::typedTextIsNotPlaceholderGrey()
{
    // The frame's style sheet must not turn typed text back into the placeholder grey.
    const QColor typed(96, 96, 96);
    QLineEdit* account = named<QLineEdit>(m_view, "accountEdit");
    account->setFocus();
    QTRY_VERIFY(account->hasFocus());
    QTest::keyClicks(account, QStringLiteral("demo2"));
    QCOMPARE(account->palette().color(QPalette::Text), typed);
    named<QLineEdit>(m_view, "passwordEdit")->setFocus();
    QTRY_VERIFY(!account->hasFocus());
    QCOMPARE(account->text(), QStringLiteral("demo2"));
    QCOMPARE(account->palette().color(QPalette::Text), typed);
}

void LoginViewTest::lastAccountRemembered()
{
    // Returns an empty array when the settings file is missing, so the checks below still run.
    auto settingsBytes = [] {
        QFile file(SettingsFile::settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Nothing remembered: the account box waits with its placeholder.
    QCOMPARE(RememberedAccount::load(), QString());
    named<QLineEdit>(m_view, "accountEdit")->clearFocus();
    QCOMPARE(named<QLineEdit>(m_view, "accountEdit")->text(), QStringLiteral("用户名"));

    // An ASCII name and a Chinese name must both survive being stored and loaded back.
    const QStringList accounts{QStringLiteral("demo3"), QStringLiteral("张三")};
    for (const QString& account : accounts) {
        answer(successReply(account));
        typeAndLogin(account, QStringLiteral("secret-pw"));
        QTRY_VERIFY(m_shell->session().loggedIn);
        QCOMPARE(RememberedAccount::load(), account);
        const QByteArray stored = settingsBytes();
        // Only the account name is written; the password must not appear in the stored bytes.
        QVERIFY(!stored.contains("secret-pw"));

        // The next start: the name is in the account box, the password box has the focus.
        // (The harness clears the user's folder as it goes; the file is put back.)
        m_shell.reset();
        // The saved bytes are written back so the rebuilt shell reads the same settings the login
        // produced.
        QFile file(SettingsFile::settingsPath());
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
        file.close();
        m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
        m_view = m_shell->window().view<LoginView>();
        m_shell->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
        // With a name remembered, focus starts in the password box.
        QTRY_VERIFY(named<QLineEdit>(m_view, "passwordEdit")->hasFocus());
        QCOMPARE(named<QLineEdit>(m_view, "accountEdit")->text(), account);
        QCOMPARE(named<QLineEdit>(m_view, "passwordEdit")->text(), QString());
        // The remembered name is real input, not a placeholder, so a login will not treat it as
        // missing.
        QVERIFY(!PlaceholderRule::isMissing(named<QLineEdit>(m_view, "accountEdit")));
    }
}

QTEST_MAIN(LoginViewTest)
#include "tst_login_view.moc"
