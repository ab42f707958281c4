/*
 * Drives the user-centre panel's refresh and logout coroutines against canned HTTP replies and
 * checks what reaches the session, the funds summary and the window. Each case starts a
 * LoopbackHttpFixture, registers one reply per script through answer, builds a ShellHarness on it
 * and calls logIn to set a known starting account. The test then runs the panel coroutine to the
 * end with QCoro::waitFor and reads the recorded requests, the session, the summary labels and the
 * message boxes captured by MessageBoxHook. The last case repeats a refresh and a logout against
 * the running demo service.
 */
#include "DemoServiceRunner.h"
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "account/AvatarPicture.h"
#include "app/NavigationBar.h"
#include "funds/FundsSummaryView.h"
#include "protocol/Amount.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"
#include "usercentre/UserCenterPanel.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>

// The refresh and logout exchanges of the user-centre panel, against a loopback server
// that answers each script from a table.
class tst_refresh_logout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refresh_data();
    void refresh();
    void logout_data();
    void logout();
    void loggedOutShowsUserCentreItem_data();
    void loggedOutShowsUserCentreItem();
    void againstDemoService();

private:
    // Splits a recorded request body at the same separator the replies use, so the outgoing fields
    // can be compared one by one.
    static QStringList sentFields(const RecordedRequest& request);
    // Registers a fixed reply for one script name; the leading slash is added here, so callers
    // pass the bare script file name.
    static void answer(LoopbackHttpFixture& server, const QByteArray& script, const QString& reply);
    // Logged in as demo2, 个人专业版, with known figures and a manual sign-in taken today.
    static void logIn(ShellHarness& shell);
};

namespace {

// Separates the fields of both request bodies and replies.
const QString Sep = QStringLiteral("#<>#");

// Builds a complete refresh reply of sixteen fields: a head text, the account name, the level,
// then fixed figures that the success rows expect to see on screen (1234.5 as funds shown
// "1,234.50", 10 as frozen credit, 88.8 as credit, 3 as the sign-in count, "2.50" as the sign-in
// amount).
QString refreshReply(const QString& head, const QString& account, const QString& level)
{
    const QStringList fields{head,
                             account,
                             level,
                             QStringLiteral("1234.5"),
                             QStringLiteral("10"),
                             QStringLiteral("0"),
                             QStringLiteral("88.8"),
                             QStringLiteral("0"),
                             QStringLiteral("1"),
                             QStringLiteral("1"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("3"),
                             QStringLiteral("1.5"),
                             QString(),
                             QStringLiteral("2.50")};
    return fields.join(Sep);
}

} // namespace

QStringList tst_refresh_logout::sentFields(const RecordedRequest& request)
{
    return request.bodyText().split(Sep);
}

void tst_refresh_logout::answer(LoopbackHttpFixture& server, const QByteArray& script,
                                const QString& reply)
{
    server.setReplyText("/" + script, reply);
}

void tst_refresh_logout::logIn(ShellHarness& shell)
{
    shell.logInLocally(QStringLiteral("demo2"), QStringLiteral("个人专业版"));
    // Sets figures the refresh rows can tell apart from the reply's: funds 5 against 1234.5, and a
    // manual sign-in already taken today, which leaves the sign-in button disabled until a refresh
    // reopens it.
    shell.changeAccount([](Session& s) {
        s.fundsBalance = 5;
        s.creditBalance = 6;
        s.signInAvailable = true;
        s.signedInToday = true;
        s.signInAmount = QStringLiteral("0.35");
    });
    // Enabled by hand so the logout rows can show that a completed logout disables it again.
    named<QAction>(shell.window().view<UserCenterPanel>(), "serviceContactAction")
        ->setEnabled(true);
    // Logging in may raise boxes of its own; clearing here lets each test count only the boxes its
    // own step produced.
    MessageBoxHook::clear();
}

void tst_refresh_logout::refresh_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("message");

    // Columns: whether the reply's figures reach the session and summary, whether the platform's
    // process end is called, and the one warning box expected (empty for none).
    QTest::newRow("success") << refreshReply(QStringLiteral("刷新成功"), QStringLiteral("demo2"),
                                             QStringLiteral("企业标准版"))
                             << true << false << "";
    // The success text is accepted anywhere in the head field, not only as the whole field.
    QTest::newRow("keyword inside")
        << refreshReply(QStringLiteral("ok刷新成功ok"), QStringLiteral("demo2"),
                        QStringLiteral("企业标准版"))
        << true << false << "";
    // The account field differs from the logged-in name only in case: nothing is applied and the
    // process is ended once, so the name comparison is case-sensitive.
    QTest::newRow("another account")
        << refreshReply(QStringLiteral("刷新成功"), QStringLiteral("Demo2"),
                        QStringLiteral("企业标准版"))
        << false << true << "";
    // A reply with the success text but only three fields is ignored silently: no figures change
    // and no box appears.
    QTest::newRow("cut short") << QStringLiteral("刷新成功#<>#demo2#<>#企业标准版") << false
                               << false << "";
    QTest::newRow("other text") << QStringLiteral("系统维护中") << false << false << "";
    // An empty reply is the one row that raises a warning, with the shared network-failure text.
    QTest::newRow("empty") << QString() << false << false << ServiceNotices::networkFailureText();
}

void tst_refresh_logout::refresh()
{
    QFETCH(QString, reply);
    QFETCH(bool, applied);
    QFETCH(bool, ended);
    QFETCH(QString, message);

    LoopbackHttpFixture server;
    QVERIFY(server.start());
    answer(server, "shuaxin.php", reply);
    ShellHarness shell(server.baseUrl());
    logIn(shell);
    UserCenterPanel* panel = shell.window().view<UserCenterPanel>();
    FundsSummaryView* summary = shell.window().view<FundsSummaryView>();

    // Blocks, running the event loop, until the refresh coroutine has finished, so every check
    // below sees its final state.
    QCoro::waitFor(panel->refresh());

    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest request = server.requests().constFirst();
    QCOMPARE(request.target(), QByteArray("/shuaxin.php"));
    // The body starts with a fixed prefix, the user name and the login password; only four fields
    // are sent in all, and the fourth is not checked here.
    QCOMPARE(sentFields(request).mid(0, 3), QStringList({"zb_", "demo2", "pass1234"}));
    QCOMPARE(sentFields(request).size(), 4);
    // The refresh button is enabled again after every outcome, including the failing ones.
    QVERIFY(named<KitButton>(panel, "refreshButton")->isEnabled());
    QCOMPARE(shell.platform().endProcessCalls, ended ? 1 : 0);

    const Session& s = shell.session();
    // On success the level changes from 个人专业版 to 企业标准版, so the badge and level bar switch to that
    // level's values (badge_level34, 250 wide), and the reply reopens the manual sign-in that
    // logIn had marked as taken.
    if (applied) {
        QCOMPARE(s.level, QStringLiteral("企业标准版"));
        QCOMPARE(s.creditBalance, 88.8);
        QCOMPARE(s.signInCount, 3);
        QCOMPARE(named<KitLabel>(summary, "fundsBalanceValue")->text(), QStringLiteral("1,234.50"));
        QCOMPARE(named<KitLabel>(summary, "creditBalanceValue")->text(), QStringLiteral("88.80"));
        QCOMPARE(named<KitLabel>(summary, "frozenCreditValue")->text(), QStringLiteral("10.00"));
        QCOMPARE(named<KitLabel>(summary, "levelLine")->text(),
                 QStringLiteral("您的账户级别为：企业标准版"));
        QCOMPARE(summary->badgeName(), QStringLiteral("badge_level34"));
        QCOMPARE(named<QLabel>(summary, "levelBar")->width(), 250);
        QVERIFY(named<KitLabel>(summary, "signInText")
                    ->text()
                    .endsWith(QStringLiteral("您当前共可手动签到领取")));
        QCOMPARE(named<KitLabel>(summary, "signInAmount")->text(),
                 QStringLiteral("2.50 信用点/元"));
        QVERIFY(named<KitButton>(panel, "signInButton")->isEnabled());
    } else {
        // On every other outcome the account keeps what logIn set: funds 5.00, the 个人专业版 badge and
        // 200-wide bar, and the sign-in button stays disabled.
        QCOMPARE(s.level, QStringLiteral("个人专业版"));
        QCOMPARE(s.fundsBalance, 5.0);
        QCOMPARE(named<KitLabel>(summary, "fundsBalanceValue")->text(), QStringLiteral("5.00"));
        QCOMPARE(summary->badgeName(), QStringLiteral("badge_level2"));
        QCOMPARE(named<QLabel>(summary, "levelBar")->width(), 200);
        QVERIFY(named<KitLabel>(summary, "signInText")
                    ->text()
                    .endsWith(QStringLiteral("您今日已手动签到领取")));
        QVERIFY(!named<KitButton>(panel, "signInButton")->isEnabled());
    }
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    }
}

void tst_refresh_logout::logout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("loggedOut");

    // Cancelling the confirmation sends no request and keeps the account; every confirmed row logs
    // out whatever the reply says.
    QTest::newRow("cancelled") << int(MessageBox::Cancelled) << "成功" << 0 << false;
    QTest::newRow("success") << int(MessageBox::Confirmed) << "成功" << 1 << true;
    // Logging out works here whatever the service says: it keeps no login of its own.
    QTest::newRow("success with blank") << int(MessageBox::Confirmed) << "成功 " << 1 << true;
    // A refusal still logs the client out, and raises no box beyond the confirmation.
    QTest::newRow("refused: password changed elsewhere")
        << int(MessageBox::Confirmed) << "账户或登录密码有误" << 1 << true;
    // An empty reply, which refresh treats as a network failure, still ends in a logout.
    QTest::newRow("no answer") << int(MessageBox::Confirmed) << "" << 1 << true;
}

void tst_refresh_logout::logout()
{
    QFETCH(int, answer);
    QFETCH(QString, reply);
    QFETCH(int, requests);
    QFETCH(bool, loggedOut);

    LoopbackHttpFixture server;
    QVERIFY(server.start());
    tst_refresh_logout::answer(server, "zx.php", reply);
    ShellHarness shell(server.baseUrl());
    logIn(shell);
    MainWindow& window = shell.window();
    UserCenterPanel* panel = window.view<UserCenterPanel>();
    shell.changeAccount([](Session& s) { s.moodText = QStringLiteral("今天心情不错"); });
    named<QAction>(panel, "serviceContactAction")->setEnabled(true);
    // Counts emissions so a logout can be shown to signal exactly once and a cancel not at all.
    QSignalSpy loggedOutSpy(&shell.account(), &AccountState::loggedOut);
    // Answers the confirmation box that the logout coroutine raises before sending anything.
    MessageBoxHook::setNextAnswer(answer);
    // Started but not awaited, so the state in between can be checked while the request is still
    // outstanding.
    QCoro::Task<> pending = panel->logout();
    // While the logout is on its way the avatar (and so its menu) is out of reach.
    if (requests > 0)
        QVERIFY(!named<AvatarPicture>(panel, "userCenterAvatar")->isEnabled());
    // Only now does the reply arrive and the coroutine finish.
    QCoro::waitFor(pending);

    QCOMPARE(server.requestCount(), qsizetype(requests));
    QVERIFY(!MessageBoxHook::records().isEmpty());
    // The confirmation is always the first box, whether or not the request follows.
    const MessageBoxRecord confirm = MessageBoxHook::records().constFirst();
    QCOMPARE(confirm.text, QStringLiteral("确定注销当前登录账户吗？"));
    QCOMPARE(confirm.title, QStringLiteral("注销登录"));
    QCOMPARE(confirm.buttons, int(MessageBox::CancelConfirm));
    QCOMPARE(confirm.icon, int(MessageBox::QuestionIcon));
    if (requests > 0) {
        const RecordedRequest request = server.requests().constFirst();
        QCOMPARE(request.target(), QByteArray("/zx.php"));
        QCOMPARE(sentFields(request).mid(0, 3), QStringList({"zb_", "demo2", "pass1234"}));
    }
    // Whatever the outcome, the avatar is usable again once the logout coroutine returns.
    QVERIFY(named<AvatarPicture>(panel, "userCenterAvatar")->isEnabled());

    const Session& s = shell.session();
    // A completed logout clears the name, password and level, brings the login view up with focus
    // on its default button, hides the panel, disables the contact action and clears the mood text
    // kept by the account home view.
    QCOMPARE(s.loggedIn, !loggedOut);
    if (loggedOut) {
        QVERIFY(s.userName.isEmpty());
        QVERIFY(s.loginPassword.isEmpty());
        QVERIFY(s.level.isEmpty());
        QCOMPARE(window.contentPlace().current(), window.view<LoginView>());
        QCOMPARE(window.focusWidget(),
                 named<QPushButton>(window.view<LoginView>(), "defaultLoginButton"));
        QVERIFY(panel->isHidden());
        QVERIFY(!named<QAction>(panel, "serviceContactAction")->isEnabled());
        QCOMPARE(loggedOutSpy.size(), 1);
        QVERIFY(window.view<AccountHomeView>()->moodText().isEmpty());
        // Only the confirmation box: the reply text, even a refusal or an empty one, raises
        // nothing further.
        QCOMPARE(MessageBoxHook::records().size(), 1);
    } else {
        // After a cancel, nothing changes: same account, the panel still shown, the mood text
        // kept.
        QCOMPARE(s.userName, QStringLiteral("demo2"));
        QCOMPARE(s.level, QStringLiteral("个人专业版"));
        QCOMPARE(window.contentPlace().current(), panel);
        QVERIFY(named<QAction>(panel, "serviceContactAction")->isEnabled());
        QVERIFY(loggedOutSpy.isEmpty());
        QCOMPARE(window.view<AccountHomeView>()->moodText(), QStringLiteral("今天心情不错"));
    }
}

void tst_refresh_logout::loggedOutShowsUserCentreItem_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("forced");
    // Each row starts from a different section and ends the session in one of the two ways; the
    // bar must follow the content to the user-centre item either way.
    QTest::newRow("forced re-login from the funds pages") << int(Section::Funds) << true;
    QTest::newRow("forced re-login from the records") << int(Section::Records) << true;
    QTest::newRow("logout from the account home") << int(Section::AccountHome) << false;
    QTest::newRow("logout from the user centre") << int(Section::UserCentre) << false;
}

void tst_refresh_logout::loggedOutShowsUserCentreItem()
{
    QFETCH(int, section);
    QFETCH(bool, forced);
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    ShellHarness shell(server.baseUrl());
    logIn(shell);
    MainWindow& window = shell.window();
    auto* bar = named<NavigationBar>(&window, "NavigationBar");
    // Confirms the bar really moved to the starting section, so the check after the logout shows a
    // change.
    window.navigateTo(Section(section));
    QCOMPARE(bar->selected(), section);

    // An upgrade answered while the user looked elsewhere, or a logout.
    if (forced)
        shell.account().forceRelogin(shell.account().generation());
    else
        shell.account().logOut();

    // The login view is what the user-centre item shows while logged out: the bar says so.
    QCOMPARE(window.contentPlace().current(), window.view<LoginView>());
    // The bar's selected number and each item's own selected state must agree, with only the
    // user-centre item selected.
    QCOMPARE(bar->selected(), int(Section::UserCentre));
    for (int item = 1; item <= NavigationBar::ItemCount; ++item)
        QCOMPARE(bar->item(item)->isSelected(), item == int(Section::UserCentre));
}

void tst_refresh_logout::againstDemoService()
{
    DemoServiceRunner demo;
    QVERIFY(demo.isRunning());
    ShellHarness shell(demo.serviceUrl(), demo.fileUrl(), demo.outsideOrigin());
    // Logged in locally with a stale level: the refresh brings the account as the service has it.
    shell.logInLocally(QStringLiteral("demo3"), QStringLiteral("个人专业版"));
    UserCenterPanel* panel = shell.window().view<UserCenterPanel>();
    FundsSummaryView* summary = shell.window().view<FundsSummaryView>();

    // The refresh replaces the stale 个人专业版 level with 企业标准版 and the badge and bar follow it; no
    // box is shown and the process is not ended.
    QCoro::waitFor(panel->refresh());
    QVERIFY(MessageBoxHook::records().isEmpty());
    QCOMPARE(shell.platform().endProcessCalls, 0);
    QCOMPARE(shell.session().level, QStringLiteral("企业标准版"));
    QCOMPARE(summary->badgeName(), QStringLiteral("badge_level34"));
    QCOMPARE(named<QLabel>(summary, "levelBar")->width(), 250);
    // The funds label must match the money formatting of whatever balance the service reports,
    // since that figure is not fixed in this test.
    QCOMPARE(named<KitLabel>(summary, "fundsBalanceValue")->text(),
             Amount::money(shell.session().fundsBalance));
    QVERIFY(shell.session().fundsBalance > 0);
    QVERIFY(
        named<KitLabel>(summary, "withdrawalDueValue")->text().endsWith(QStringLiteral("之前")));

    // The logout against the real service raises only the confirmation box and ends with the login
    // view shown.
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    QCoro::waitFor(panel->logout());
    QCOMPARE(MessageBoxHook::records().size(), 1);
    QVERIFY(!shell.session().loggedIn);
    QCOMPARE(shell.window().contentPlace().current(), shell.window().view<LoginView>());
}

QTEST_MAIN(tst_refresh_logout)
#include "tst_refresh_logout.moc"
