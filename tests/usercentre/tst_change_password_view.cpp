// Changing the login and the pay password: the local checks, the confirmations and every
// reply.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"
#include "usercentre/ChangePasswordView.h"

#include <QLineEdit>
#include <QStyle>
#include <QtTest>

namespace {

// The login password the session holds after init: the typed current password is checked against
// it, and the pay form refuses it as a new pay password.
const QString Login = QStringLiteral("pass1234");

} // namespace

class ChangePasswordViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void maskedBoxes();
    void emptyBoxDoesNothing_data();
    void emptyBoxDoesNothing();
    void localChecks_data();
    void localChecks();
    void cancelSendsNothing_data();
    void cancelSendsNothing();
    void loginChangeEndsTheProcess();
    void loginChangeOtherReplies_data();
    void loginChangeOtherReplies();
    void loginChangeAnswerLost_data();
    void loginChangeAnswerLost();
    void payReplies_data();
    void payReplies();
    void loggedOutDoesNothing();

private:
    void answer(const QByteArray& path, const QString& reply);
    void fillLogin(const QString& current, const QString& replacement, const QString& confirm);
    void fillPay(const QString& current, const QString& replacement, const QString& confirm);

    // Both are rebuilt by init for every test function and data row, so reply settings and request
    // counts never carry over from one row to the next.
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
    // Points into the shell's window, so it is valid only until cleanup resets the shell.
    ChangePasswordView* m_view = nullptr;
};

void ChangePasswordViewTest::init()
{
    // The server is started first because the shell is built with its base URL.
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    // No request reaches the server here: the tests expect requestCount() to be 0 until their own
    // clicks.
    m_shell->logInLocally(QStringLiteral("demo2"));
    m_view = m_shell->window().view<ChangePasswordView>();
    m_shell->window().showView(m_view);
}

void ChangePasswordViewTest::cleanup()
{
    // Torn down in reverse order of init: the shell that uses the server's URL goes before the
    // server.
    m_shell.reset();
    m_server.reset();
}

void ChangePasswordViewTest::answer(const QByteArray& path, const QString& reply)
{
    // Sets the body the fixture sends back for requests to that path.
    m_server->setReplyText(path, reply);
}

void ChangePasswordViewTest::fillLogin(const QString& current, const QString& replacement,
                                       const QString& confirm)
{
    named<QLineEdit>(m_view, "loginCurrentEdit")->setText(current);
    named<QLineEdit>(m_view, "loginNewEdit")->setText(replacement);
    named<QLineEdit>(m_view, "loginConfirmEdit")->setText(confirm);
}

void ChangePasswordViewTest::fillPay(const QString& current, const QString& replacement,
                                     const QString& confirm)
{
    named<QLineEdit>(m_view, "payCurrentEdit")->setText(current);
    named<QLineEdit>(m_view, "payNewEdit")->setText(replacement);
    named<QLineEdit>(m_view, "payConfirmEdit")->setText(confirm);
}

void ChangePasswordViewTest::maskedBoxes()
{
    for (QLineEdit* edit : m_view->findChildren<QLineEdit*>()) {
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // Every box must mask with the style's password character, code point 0x25CF.
        QCOMPARE(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit),
                 0x25CF);
    }
    // Exactly six boxes, so the loop above has covered the three login and the three pay boxes.
    QCOMPARE(m_view->findChildren<QLineEdit*>().size(), 6);
}

void ChangePasswordViewTest::emptyBoxDoesNothing_data()
{
    QTest::addColumn<bool>("login");
    QTest::addColumn<int>("empty");
    // Six rows: each of the three boxes left empty, once on the login form and once on the pay
    // form.
    for (int box = 0; box < 3; ++box) {
        QTest::addRow("login, box %d empty", box + 1) << true << box;
        QTest::addRow("pay, box %d empty", box + 1) << false << box;
    }
}

void ChangePasswordViewTest::emptyBoxDoesNothing()
{
    QFETCH(bool, login);
    QFETCH(int, empty);
    // The other two values are valid, so emptiness alone is what keeps the form silent.
    QStringList values{Login, QStringLiteral("newpass1"), QStringLiteral("newpass1")};
    values[empty].clear();
    if (login) {
        fillLogin(values.at(0), values.at(1), values.at(2));
        named<KitButton>(m_view, "changeLoginButton")->click();
    } else {
        fillPay(values.at(0), values.at(1), values.at(2));
        named<KitButton>(m_view, "changePayButton")->click();
    }
    // An empty box shows no box at all, not even a warning, and sends nothing.
    QVERIFY(MessageBoxHook::records().isEmpty());
    QCOMPARE(m_server->requestCount(), 0);
}

void ChangePasswordViewTest::localChecks_data()
{
    QTest::addColumn<bool>("login");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");

    // Most refusals use the warning icon; a differing confirmation and a pay password equal to the
    // current one use the information icon.
    const int warning = MessageBox::WarningIcon;
    const int information = MessageBox::InformationIcon;
    const QString characters = QStringLiteral("密码只能是由数字或字母组成 不能包含特殊符号或汉字");
    QTest::newRow("login: confirmation differs")
        << true << QStringList{Login, "newpass1", "newpass2"} << "两次输入的密码不同"
        << information;
    // Length limits differ by form: a login password of 3 characters is below its minimum of 4,
    // and a pay password of 5 is below its minimum of 6.
    QTest::newRow("login: 3 characters")
        << true << QStringList{Login, "abc", "abc"} << "密码长度不能小于4位或大于20位" << warning;
    // A capital letter gets the same character message as Chinese text does, so uppercase input is
    // refused.
    QTest::newRow("login: capital")
        << true << QStringList{Login, "Abcd", "Abcd"} << characters << warning;
    QTest::newRow("login: wrong current")
        << true << QStringList{"pass12345", "newpass1", "newpass1"} << "原密码输入有误,请重新输入"
        << warning;
    // Repeating the current login password as the new one is refused with a warning, while the pay
    // form's same case below uses information.
    QTest::newRow("login: same as now")
        << true << QStringList{Login, Login, Login} << "要修改的密码不能与原密码相同" << warning;
    QTest::newRow("pay: confirmation differs")
        << false << QStringList{"pay123456", "newpay12", "newpay13"} << "两次输入的密码不同"
        << information;
    QTest::newRow("pay: 5 characters") << false << QStringList{"pay123456", "abc12", "abc12"}
                                       << "支付密码长度不能小于6位或大于20位" << warning;
    QTest::newRow("pay: Chinese") << false << QStringList{"pay123456", "支付密码", "支付密码"}
                                  << characters << warning;
    // A new pay password equal to the session's login password is refused before anything is sent.
    QTest::newRow("pay: equals the login password")
        << false << QStringList{"pay123456", Login, Login} << "要修改的支付密码不能与登录密码相同"
        << warning;
    QTest::newRow("pay: same as current")
        << false << QStringList{"pay123456", "pay123456", "pay123456"} << "新密码不能与原密码相同"
        << information;
}

void ChangePasswordViewTest::localChecks()
{
    QFETCH(bool, login);
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    QFETCH(int, icon);

    if (login) {
        fillLogin(values.at(0), values.at(1), values.at(2));
        named<KitButton>(m_view, "changeLoginButton")->click();
    } else {
        fillPay(values.at(0), values.at(1), values.at(2));
        named<KitButton>(m_view, "changePayButton")->click();
    }
    // Exactly one box: a local refusal stops before the confirmation question.
    QCOMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().icon, icon);
    QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
    // Nothing is sent while a local check fails.
    QCOMPARE(m_server->requestCount(), 0);
    // The boxes keep what was typed.
    QCOMPARE(
        (login ? named<QLineEdit>(m_view, "loginNewEdit") : named<QLineEdit>(m_view, "payNewEdit"))
            ->text(),
        values.at(1));
}

void ChangePasswordViewTest::cancelSendsNothing_data()
{
    QTest::addColumn<bool>("login");
    QTest::newRow("login") << true;
    QTest::newRow("pay") << false;
}

void ChangePasswordViewTest::cancelSendsNothing()
{
    QFETCH(bool, login);
    // Scripts Cancelled for the confirmation question the click raises.
    MessageBoxHook::setNextAnswer(MessageBox::Cancelled);
    KitButton* button = login ? named<KitButton>(m_view, "changeLoginButton")
                              : named<KitButton>(m_view, "changePayButton");
    if (login)
        fillLogin(Login, QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    else
        fillPay(QStringLiteral("pay123456"), QStringLiteral("newpay12"),
                QStringLiteral("newpay12"));
    button->click();
    // One record only, the question, since a cancelled question ends the action there.
    QCOMPARE(MessageBoxHook::records().size(), 1);
    const MessageBoxRecord box = MessageBoxHook::last();
    QCOMPARE(box.text, login ? QStringLiteral("确定修改当前账户的登录密码吗？")
                             : QStringLiteral("确定修改当前账户的支付密码吗？"));
    QCOMPARE(box.title, QStringLiteral("修改密码"));
    QCOMPARE(box.buttons, int(MessageBox::CancelConfirm));
    QCOMPARE(box.icon, int(MessageBox::QuestionIcon));
    // Cancelling leaves the button enabled and sends no request.
    QVERIFY(button->isEnabled());
    QCOMPARE(m_server->requestCount(), 0);
}

void ChangePasswordViewTest::loginChangeEndsTheProcess()
{
    // The reply text that counts as success for the login change.
    answer("/xgmm.php", QStringLiteral("成功"));
    fillLogin(Login, QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    named<KitButton>(m_view, "changeLoginButton")->click();
    // The confirmation is unscripted, so the hook answers Confirmed and the request goes out; the
    // button is disabled at once, before any reply arrives.
    QVERIFY(!named<KitButton>(m_view, "changeLoginButton")->isEnabled());
    // The reply arrives asynchronously, so QTRY waits until the platform has been asked once to
    // end the process.
    QTRY_COMPARE(m_shell->platform().endProcessCalls, 1);
    // Two records: the confirmation question, then the success notice.
    QCOMPARE(MessageBoxHook::records().size(), 2);
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("密码修改成功并已生效，请重新登录"));
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));
    // The request carries account, current password and new password; the confirmation box's value
    // is not sent.
    QCOMPARE(m_server->requests().first().frameFields(), (QStringList{"demo2", Login, "newpass1"}));
    // The session keeps the password it logged in with until the process ends.
    QCOMPARE(m_shell->session().loginPassword, Login);
}

void ChangePasswordViewTest::loginChangeOtherReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    // A reply other than the success text is shown as it stands, as the message of a warning.
    QTest::newRow("anything else") << "账户或登录密码有误"
                                   << "账户或登录密码有误";
}

void ChangePasswordViewTest::loginChangeOtherReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    answer("/xgmm.php", reply);
    fillLogin(Login, QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    named<KitButton>(m_view, "changeLoginButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 2);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
    // After such a reply the button works again, the process goes on and the typed current
    // password is kept.
    QVERIFY(named<KitButton>(m_view, "changeLoginButton")->isEnabled());
    QCOMPARE(m_shell->platform().endProcessCalls, 0);
    QCOMPARE(named<QLineEdit>(m_view, "loginCurrentEdit")->text(), Login);
}

void ChangePasswordViewTest::loginChangeAnswerLost_data()
{
    QTest::addColumn<bool>("dropped");
    // An empty body and a dropped connection are both handled as a lost answer.
    QTest::newRow("empty answer") << false;
    QTest::newRow("connection dropped") << true;
}

void ChangePasswordViewTest::loginChangeAnswerLost()
{
    // The change may have gone through: the account's password is unknown, so the client
    // logs out and asks for a new login rather than going on with the old password.
    QFETCH(bool, dropped);
    CannedResponse response;
    response.dropConnection = dropped;
    // Answers this path with a canned response that is either empty or drops the connection.
    m_server->setResponse("/xgmm.php", response);
    fillLogin(Login, QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    named<KitButton>(m_view, "changeLoginButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 2);
    // Exactly one request: a lost answer is not retried.
    QCOMPARE(m_server->requestCount(), qsizetype(1));
    QCOMPARE(MessageBoxHook::last().text, ChangePasswordView::unknownOutcomeText());
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    // The session is logged out and its stored password cleared, so the old password is not used
    // again.
    QVERIFY(!m_shell->session().loggedIn);
    QVERIFY(m_shell->session().loginPassword.isEmpty());
    // The content area switches to the login view, while the process keeps running, unlike after a
    // successful change.
    QCOMPARE(m_shell->window().contentPlace().current(), m_shell->window().view<LoginView>());
    QCOMPARE(m_shell->platform().endProcessCalls, 0);
    // Nothing typed for the account that was logged out stays behind.
    for (const char* box : {"loginCurrentEdit", "loginNewEdit", "loginConfirmEdit"})
        QVERIFY(named<QLineEdit>(m_view, box)->text().isEmpty());
}

void ChangePasswordViewTest::payReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("boxesAfter");

    const QStringList typed{"pay123456", "newpay12", "newpay12"};
    // 成功 clears all three boxes, while 失败 clears only the current-password box and uses the error
    // icon.
    QTest::newRow("changed") << "成功"
                             << "支付密码修改成功并已实时生效,请牢记新密码"
                             << int(MessageBox::InformationIcon) << QStringList{"", "", ""};
    QTest::newRow("wrong current") << "失败"
                                   << "原支付密码验证错误,请重新输入" << int(MessageBox::ErrorIcon)
                                   << QStringList{"", "newpay12", "newpay12"};
    // An empty reply shows the shared network-failure notice and keeps everything typed.
    QTest::newRow("empty") << "" << ServiceNotices::networkFailureText()
                           << int(MessageBox::WarningIcon) << typed;
    // Any other reply is shown as it stands, with the typed values kept.
    QTest::newRow("anything else")
        << "新支付密码格式不正确"
        << "新支付密码格式不正确" << int(MessageBox::WarningIcon) << typed;
}

void ChangePasswordViewTest::payReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QStringList, boxesAfter);

    answer("/xgzfmm.php", reply);
    fillPay(QStringLiteral("pay123456"), QStringLiteral("newpay12"), QStringLiteral("newpay12"));
    named<KitButton>(m_view, "changePayButton")->click();
    // Disabled while the request is in flight, and enabled again after every kind of reply.
    QVERIFY(!named<KitButton>(m_view, "changePayButton")->isEnabled());
    QTRY_VERIFY(named<KitButton>(m_view, "changePayButton")->isEnabled());
    QCOMPARE(MessageBoxHook::records().size(), 2);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().icon, icon);
    // The pay request carries account, login password, current pay password and new pay password,
    // in that order.
    QCOMPARE(m_server->requests().first().frameFields(),
             (QStringList{"demo2", Login, "pay123456", "newpay12"}));
    const QStringList after{named<QLineEdit>(m_view, "payCurrentEdit")->text(),
                            named<QLineEdit>(m_view, "payNewEdit")->text(),
                            named<QLineEdit>(m_view, "payConfirmEdit")->text()};
    QCOMPARE(after, boxesAfter);
    // A pay change never ends the process, whatever the reply.
    QCOMPARE(m_shell->platform().endProcessCalls, 0);
}

void ChangePasswordViewTest::loggedOutDoesNothing()
{
    fillLogin(Login, QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    fillPay(QStringLiteral("pay123456"), QStringLiteral("newpay12"), QStringLiteral("newpay12"));
    // Logging out forgets what was typed, and the buttons then do nothing.
    m_shell->account().logOut();
    // Every one of the six boxes is empty after logging out.
    for (QLineEdit* edit : m_view->findChildren<QLineEdit*>())
        QVERIFY(edit->text().isEmpty());
    fillLogin(Login, QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    fillPay(QStringLiteral("pay123456"), QStringLiteral("newpay12"), QStringLiteral("newpay12"));
    named<KitButton>(m_view, "changeLoginButton")->click();
    named<KitButton>(m_view, "changePayButton")->click();
    // With the session logged out, both clicks show no box and send no request, even with valid
    // values typed.
    QVERIFY(MessageBoxHook::records().isEmpty());
    QCOMPARE(m_server->requestCount(), 0);
}

QTEST_MAIN(ChangePasswordViewTest)
#include "tst_change_password_view.moc"
