// The membership views and windows against a loopback server answering each script from
// a table: opening with and without a voucher, upgrade options and fees, the forced
// re-login, the daily claim, the sign-in mode dialog, the tasks dialog, the service card
// and the privileges overview.

#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "funds/FundsSummaryView.h"
#include "funds/TopUpView.h"
#include "protocol/GbkText.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/AutoSignInDialog.h"
#include "usercentre/MembershipActions.h"
#include "usercentre/OpenServiceView.h"
#include "usercentre/PrivilegesView.h"
#include "usercentre/ServiceContactWindow.h"
#include "usercentre/TaskProgressCanvas.h"
#include "usercentre/TasksDialog.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/UserCenterPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Field separator shared by request bodies and reply texts.
const QString Sep = QStringLiteral("#<>#");

// The request's fields after the tag, without the digest at the end.
QStringList sentFields(const RecordedRequest& request)
{
    // Bodies travel GBK-encoded and the final field is dropped. Callers then use mid(1) to start
    // at the user name, or index 3 on the full list for the field after user and password.
    QStringList fields = GbkText::decode(request.body).split(Sep);
    fields.removeLast();
    return fields;
}

// The script name gets a leading slash to form the path the client requests.
void answer(LoopbackHttpFixture& server, const QByteArray& script, const QString& reply)
{
    CannedResponse response;
    response.body = GbkText::encode(reply);
    server.setResponse("/" + script, response);
}

} // namespace

class TestMembershipViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void openingBalance_data();
    void openingBalance();
    void voucherStates();
    void upgradeOptions_data();
    void upgradeOptions();
    void upgradeSendsTheTarget();
    void claim_data();
    void claim();
    void claimOnceUnderADoubleClick();
    void modeChange_data();
    void modeChange();
    void dialogEntries_data();
    void dialogEntries();
    void modeHours_data();
    void modeHours();
    void tasks_data();
    void tasks();
    void serviceCard();
    void privileges();
    void shopAddresses_data();
    void shopAddresses();
    void outletNotReady();

private:
    void logIn(const QString& level, const QString& user = QStringLiteral("demo2"),
               double funds = 0);
    // Views are fetched by type from the shell's main window.
    template <typename View> View* view() { return m_shell->window().view<View>(); }
    // The actions object is looked up by type among the window's children on each call.
    MembershipActions* actions() { return m_shell->window().findChild<MembershipActions*>(); }

    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
};

void TestMembershipViews::init()
{
    // A fresh server and shell for every test row, so canned replies and recorded requests never
    // carry over.
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
}

void TestMembershipViews::cleanup()
{
    // The shell is destroyed before the server whose address it was given.
    m_shell.reset();
    m_server.reset();
}

void TestMembershipViews::logIn(const QString& level, const QString& user, double funds)
{
    // A fixed session: two task codes with count 998, a service contact, PC shop and Android
    // addresses with 无 for the WAP shop and iOS app, credit 12 and a 0.35 claim amount. Tests
    // adjust single fields afterwards with changeAccount.
    Session s;
    s.userName = user;
    s.loginPassword = QStringLiteral("pass1234");
    s.level = level;
    s.fundsBalance = funds;
    s.signInAvailable = true;
    s.signInAmount = QStringLiteral("0.35");
    s.creditBalance = 12;
    s.taskCodes = QStringLiteral("VDQ300A8K2#VDQ300B7M5");
    s.taskCount = QStringLiteral("998");
    s.serviceContactName = QStringLiteral("客服小美");
    s.serviceContact = QStringLiteral("800012345");
    s.pcShopUrl = QStringLiteral("http://127.0.0.1/shop/");
    s.wapShopUrl = QStringLiteral("无");
    s.androidAppUrl = QStringLiteral("http://127.0.0.1/app.apk");
    s.iosAppUrl = QStringLiteral("无");
    m_shell->logInAs(s);
    // Clearing after the login means the message records hold only boxes raised by the test's own
    // actions.
    MessageBoxHook::clear();
}

// Exactly the price passes; a cent less offers the top-up page instead.
void TestMembershipViews::openingBalance_data()
{
    QTest::addColumn<double>("funds");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("990.00") << 990.0 << int(MessageBox::Confirmed) << true;
    QTest::newRow("989.99, 确认") << 989.99 << int(MessageBox::Confirmed) << false;
    QTest::newRow("989.99, 取消") << 989.99 << int(MessageBox::Cancelled) << false;
}

void TestMembershipViews::openingBalance()
{
    QFETCH(double, funds);
    QFETCH(int, answer);
    QFETCH(bool, sent);
    ::answer(*m_server, "kaitong.php", QStringLiteral("成功"));
    logIn(QStringLiteral("个人普通版"), QStringLiteral("demo2"), funds);
    auto* open = view<OpenServiceView>();
    m_shell->window().showView(open);
    // Ticking the agreement is what enables the open button; the end of the test sees it unticked
    // and disabled again.
    named<QCheckBox>(open, "agreementBox")->click();
    QVERIFY(named<KitButton>(open, "openButton")->isEnabled());
    // Two answers are queued. With funds short, the first reaches the balance warning and decides
    // whether the top-up view opens. With enough funds it confirms the purchase, and the second
    // acknowledges the success box.
    MessageBoxHook::setNextAnswer(answer);
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(open, "openButton")->click();
    if (!sent) {
        QCOMPARE(MessageBoxHook::last().text,
                 QStringLiteral("账户余额不足,点击确认进入账户余额充值界面"));
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
        // Cancelling the warning leaves the top-up view hidden; in both short rows nothing reaches
        // the server.
        QCOMPARE(view<TopUpView>()->isVisible(), answer == MessageBox::Confirmed);
        QCOMPARE(m_server->requestCount(), 0);
        return;
    }
    // The reply arrives asynchronously, so the test waits until the forced logout has happened.
    QTRY_VERIFY(!m_shell->session().loggedIn);
    // Without a voucher the voucher slot carries wu, followed by kt.
    QCOMPARE(sentFields(m_server->requests().constFirst()).mid(1),
             QStringList({"demo2", "pass1234", "wu", "kt"}));
    // The confirmation names what is bought and what it costs.
    QCOMPARE(MessageBoxHook::records().first().text,
             QStringLiteral("确认要开通相关服务吗？开通成功后将立即生效\r\n\r\n"
                            "开通服务：个人专业版\r\n服务费用：990元"));
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("开通成功,点击确认重新登录"));
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("恭喜"));
    // A forced re-login: the login view; nothing of the account is kept.
    QVERIFY(view<LoginView>()->isVisible());
    QVERIFY(!view<UserCenterPanel>()->isVisible());
    QVERIFY(m_shell->session().userName.isEmpty());
    QVERIFY(m_shell->session().level.isEmpty());
    // The agreement was this account's: the next one ticks it for itself.
    QVERIFY(!named<QCheckBox>(open, "agreementBox")->isChecked());
    QVERIFY(!named<KitButton>(open, "openButton")->isEnabled());
}

void TestMembershipViews::voucherStates()
{
    ::answer(*m_server, "yanzhengdyj.php", QStringLiteral("成功"));
    ::answer(*m_server, "kaitong.php", QStringLiteral("账户余额不足"));
    // 2000 covers the price, so the later refusal comes only from the server's reply text.
    logIn(QStringLiteral("个人普通版"), QStringLiteral("demo2"), 2000);
    auto* open = view<OpenServiceView>();
    m_shell->window().showView(open);
    named<QCheckBox>(open, "agreementBox")->click();

    // Entering: the field shows its placeholder; 使用 with the placeholder sends nothing.
    named<QCheckBox>(open, "voucherBox")->click();
    QVERIFY(named<QLineEdit>(open, "voucherEdit")->isVisible());
    QCOMPARE(named<QLineEdit>(open, "voucherEdit")->text(), OpenServiceView::voucherPlaceholder());
    QVERIFY(named<KitButton>(open, "useButton")->isEnabled());
    // The field still holds its placeholder, which is rejected without a request.
    named<KitButton>(open, "useButton")->click();
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("请输入正确的现金抵用卷密码"));
    // While the voucher box is ticked, opening is blocked until a code has been verified.
    named<KitButton>(open, "openButton")->click();
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("请先验证现金抵用卷"));
    QCOMPARE(m_server->requestCount(), 0);

    // Verified: 690, 使用 and the field disabled.
    named<QLineEdit>(open, "voucherEdit")->setFocus();
    // Focusing clears the placeholder; QTRY waits for it.
    QTRY_VERIFY(named<QLineEdit>(open, "voucherEdit")->text().isEmpty());
    QTest::keyClicks(named<QLineEdit>(open, "voucherEdit"), QStringLiteral("VDQ300FREE01"));
    named<KitButton>(open, "useButton")->click();
    // The voucher's 300 taken off the 990 price gives 690, shown on the open button once the
    // check's reply is in.
    QTRY_COMPARE(named<KitButton>(open, "openButton")->text(), QStringLiteral("690元   开通"));
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("现金抵用卷验证成功,可抵用300元相关费用,"));
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("恭喜"));
    QVERIFY(!named<KitButton>(open, "useButton")->isEnabled());
    QVERIFY(!named<QLineEdit>(open, "voucherEdit")->isEnabled());
    // The voucher check sends user, password and code, and is the first request.
    QCOMPARE(sentFields(m_server->requests().constFirst()).mid(1),
             QStringList({"demo2", "pass1234", "VDQ300FREE01"}));

    // The code is sent with the opening.
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(open, "openButton")->click();
    QTRY_COMPARE(m_server->requestCount(), 2);
    // Index 3 is the voucher slot, which now carries the verified code instead of wu.
    QCOMPARE(sentFields(m_server->requests().at(1)).at(3), QStringLiteral("VDQ300FREE01"));
    // An unrecognised opening reply is shown as it stands, with the information icon.
    QTRY_COMPARE(MessageBoxHook::last().text, QStringLiteral("账户余额不足"));
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));

    // Unchecked: back to 990 and "wu".
    named<QCheckBox>(open, "voucherBox")->click();
    QCOMPARE(named<KitButton>(open, "openButton")->text(), QStringLiteral("990元   开通"));
    QVERIFY(!named<QLineEdit>(open, "voucherEdit")->isVisible());
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(open, "openButton")->click();
    QTRY_COMPARE(m_server->requestCount(), 3);
    QCOMPARE(sentFields(m_server->requests().at(2)).at(3), QStringLiteral("wu"));
}

// Options enabled (1) or not, the selected one and the fee, per level.
void TestMembershipViews::upgradeOptions_data()
{
    // Option order is Standard, Custom, Flagship. Standard preselects Custom at 900元, and clicking
    // the third option switches the fee to 2400元 and the target to 企业旗舰版.
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("fee");
    QTest::newRow("专业") << "个人专业版"
                          << "111" << 0 << "1600元";
    QTest::newRow("标准") << "企业标准版"
                          << "011" << 1 << "900元";
    QTest::newRow("定制") << "企业定制版"
                          << "001" << 2 << "1500元";
    // An unrecognised level gets no option, a dash as fee and a disabled upgrade button.
    QTest::newRow("unknown") << "黄金版"
                             << "000" << -1 << "—";
}

void TestMembershipViews::upgradeOptions()
{
    QFETCH(QString, level);
    QFETCH(QString, enabled);
    QFETCH(int, selected);
    QFETCH(QString, fee);
    logIn(level);
    auto* upgrade = view<UpgradeView>();
    m_shell->window().showView(upgrade);
    // With the agreement ticked, the upgrade button's state depends only on whether an option is
    // selected.
    named<QCheckBox>(upgrade, "agreementBox")->click();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(
            named<QRadioButton>(upgrade, QStringLiteral("targetOption%1").arg(i + 1))->isEnabled(),
            enabled.at(i) == QLatin1Char('1'));
        QCOMPARE(
            named<QRadioButton>(upgrade, QStringLiteral("targetOption%1").arg(i + 1))->isChecked(),
            i == selected);
        // The selected option is also drawn bold, and the others are not.
        QCOMPARE(named<QRadioButton>(upgrade, QStringLiteral("targetOption%1").arg(i + 1))
                     ->font()
                     .bold(),
                 i == selected);
    }
    QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), fee);
    QCOMPARE(named<KitLabel>(upgrade, "currentLevel")->text(), level);
    QCOMPARE(named<KitButton>(upgrade, "upgradeButton")->isEnabled(), selected >= 0);
    // Selecting another option updates the fee and the target at once.
    if (level == QStringLiteral("企业标准版")) {
        named<QRadioButton>(upgrade, "targetOption3")->click();
        QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), QStringLiteral("2400元"));
        QCOMPARE(upgrade->upgradeTarget(), QStringLiteral("企业旗舰版"));
    }
    if (level == QStringLiteral("个人专业版")) {
        named<QRadioButton>(upgrade, "targetOption2")->click();
        QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), QStringLiteral("2500元"));
    }
}

void TestMembershipViews::upgradeSendsTheTarget()
{
    ::answer(*m_server, "shengji.php", QStringLiteral("成功"));
    // The funds equal the 2400元 Standard to Flagship fee.
    logIn(QStringLiteral("企业标准版"), QStringLiteral("demo2"), 2400);
    auto* upgrade = view<UpgradeView>();
    m_shell->window().showView(upgrade);
    named<QCheckBox>(upgrade, "agreementBox")->click();
    named<QRadioButton>(upgrade, "targetOption3")->click();
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(upgrade, "upgradeButton")->click();
    QTRY_VERIFY(!m_shell->session().loggedIn);
    // An upgrade sends the word 升级 and the target level after user and password.
    QCOMPARE(sentFields(m_server->requests().constFirst()).mid(1),
             QStringList({"demo2", "pass1234", "升级", "企业旗舰版"}));
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("升级成功,点击确认重新登录"));
    // A successful upgrade forces a re-login just as an opening does, emptying the session's
    // level.
    QVERIFY(view<LoginView>()->isVisible());
    QVERIFY(m_shell->session().level.isEmpty());
}

void TestMembershipViews::claim_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("credit");
    // 成功 is only part of the first field here. Amount 0.35, balance 812.35 and the time come from
    // fields three, two and five, as the expected message shows.
    const QString full = QStringLiteral("签到成功#<>#812.35#<>#0.35#<>#x#<>#2026-12-13 10:00:01");
    // Basic is stopped before any request: no box, a disabled button, and credit still 12.
    QTest::newRow("个人普通版: no request") << "个人普通版" << full << 0 << "" << 12.0;
    QTest::newRow("成功 inside a longer field")
        << "个人专业版" << full << 1
        << "领取金额：0.35\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功\r\n\r\n到账时间：2026-"
           "12-13 10:00:01\r\n"
        << 812.35;
    QTest::newRow("失败") << "个人专业版"
                          << "失败" << 1 << "失败" << 12.0;
    // A 成功 with too few fields is a failure, and the raw text is shown.
    QTest::newRow("short 成功") << "个人专业版"
                                << "成功#<>#812.35" << 1 << "成功#<>#812.35" << 12.0;
}

void TestMembershipViews::claim()
{
    QFETCH(QString, level);
    QFETCH(QString, reply);
    QFETCH(int, requests);
    QFETCH(QString, message);
    QFETCH(double, credit);
    ::answer(*m_server, "qiandao.php", reply);
    logIn(level);
    KitButton* button = named<KitButton>(view<UserCenterPanel>(), "signInButton");
    // Calls the claim directly and waits for its coroutine, without going through the button.
    QCoro::waitFor(actions()->claimSignIn());
    QCOMPARE(m_server->requestCount(), requests);
    QCOMPARE(m_shell->session().creditBalance, credit);
    if (requests == 0) {
        QVERIFY(!button->isEnabled());
        QVERIFY(MessageBoxHook::records().isEmpty());
        return;
    }
    QCOMPARE(sentFields(m_server->requests().constFirst()).mid(1),
             QStringList({"demo2", "pass1234", "PC"}));
    QCOMPARE(MessageBoxHook::last().text, message);
    // Only a successful claim moves the credit off the logged-in 12, so the credit tells the
    // outcomes apart.
    const bool claimed = credit != 12.0;
    QCOMPARE(MessageBoxHook::last().title,
             claimed ? QStringLiteral("消息提示") : MessageBox::defaultTitle());
    // A claim is shown without an icon under 消息提示; a failure gets the warning icon and the default
    // title.
    QCOMPARE(MessageBoxHook::last().icon,
             claimed ? int(MessageBox::NoIcon) : int(MessageBox::WarningIcon));
    QCOMPARE(m_shell->session().signedInToday, claimed);
    // After a claim the projection disables the button; after a refusal it is usable again.
    QCOMPARE(button->isEnabled(), !claimed);
}

void TestMembershipViews::claimOnceUnderADoubleClick()
{
    ::answer(*m_server, "qiandao.php", QStringLiteral("成功#<>#812.35#<>#0.35#<>#x#<>#t"));
    logIn(QStringLiteral("个人专业版"));
    KitButton* button = named<KitButton>(view<UserCenterPanel>(), "signInButton");
    QVERIFY(button->isEnabled());
    // Both clicks land before the reply arrives, and a single request must reach the server.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(m_shell->session().signedInToday);
    QCOMPARE(m_server->requestCount(), 1);
}

void TestMembershipViews::modeChange_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("automatic"); // the button pressed
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("autoAfter");
    // Pressing the mode already active sends nothing.
    QTest::newRow("manual while manual")
        << "个人专业版" << false << "成功#<>#0" << 0 << "" << false;
    // Pro is stopped by the AutoSignInMode gate with its warning text and sends nothing.
    QTest::newRow("专业 automatic refused")
        << "个人专业版" << true << "成功#<>#1" << 0 << "您没有自动签到功能权限" << false;
    QTest::newRow("标准 automatic")
        << "企业标准版" << true << "成功#<>#1" << 1 << "自动签到设置成功" << true;
    // Three fields are not ModeSet, so the raw reply is shown and the mode stays manual.
    QTest::newRow("three fields") << "企业标准版" << true << "成功#<>#1#<>#x" << 1
                                  << "成功#<>#1#<>#x" << false;
}

void TestMembershipViews::modeChange()
{
    QFETCH(QString, level);
    QFETCH(bool, automatic);
    QFETCH(QString, reply);
    QFETCH(int, requests);
    QFETCH(QString, message);
    QFETCH(bool, autoAfter);
    ::answer(*m_server, "moshi.php", reply);
    // Noon lies inside the 10 to 21 hour window, so the mode buttons start enabled.
    m_shell->platform().clock = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
    logIn(level);
    actions()->openAutoSignIn();
    AutoSignInDialog* dialog = actions()->autoSignInDialog();
    QVERIFY(dialog);
    // The dialog is owned by the window's message owner and has a fixed size.
    QCOMPARE(dialog->parentWidget(), m_shell->window().messageOwner());
    QCOMPARE(dialog->size(), QSize(296, 184));
    QCOMPARE(named<KitLabel>(dialog, "statusLabel")->text(),
             QStringLiteral("今日待手动签到领取 0.35 元"));
    // The mode is set directly and awaited, so the request and its outcome are complete here.
    QCoro::waitFor(dialog->setMode(automatic));
    QCOMPARE(m_server->requestCount(), requests);
    if (requests)
        QCOMPARE(sentFields(m_server->requests().constFirst()).at(3),
                 automatic ? QStringLiteral("1") : QStringLiteral("0"));
    if (!message.isEmpty())
        QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(m_shell->session().autoSignIn, autoAfter);
    QCOMPARE(dialog->state().automaticSelected, autoAfter);
    QCOMPARE(named<KitLabel>(dialog, "statusLabel")->text(),
             autoAfter ? QStringLiteral("今日待自动签到领取 0.35 元")
                       : QStringLiteral("今日待手动签到领取 0.35 元"));
    // The sign-in button follows the mode.
    QCOMPARE(named<KitButton>(view<UserCenterPanel>(), "signInButton")->isEnabled(), !autoAfter);
    // Neither a change nor a refusal disables the automatic button.
    QVERIFY(named<KitButton>(dialog, "automaticButton")->isEnabled());
}

// Both entries of the sign-in mode dialog pass through the same gate.
void TestMembershipViews::dialogEntries_data()
{
    QTest::addColumn<bool>("fromHome");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("opened");
    QTest::newRow("funds summary, 个人普通版") << false << "个人普通版" << false;
    QTest::newRow("funds summary, 个人专业版") << false << "个人专业版" << true;
    QTest::newRow("account home, 个人普通版") << true << "个人普通版" << false;
    QTest::newRow("account home, 企业旗舰版") << true << "企业旗舰版" << true;
}

void TestMembershipViews::dialogEntries()
{
    QFETCH(bool, fromHome);
    QFETCH(QString, level);
    QFETCH(bool, opened);
    logIn(level);
    // Both views reach the same actions, and the refusal is the OpenAutoSignIn gate's notice.
    if (fromHome)
        view<AccountHomeView>()->openAutoSignIn();
    else
        view<FundsSummaryView>()->openAutoSignIn();
    QCOMPARE(actions()->autoSignInDialog() != nullptr, opened);
    if (!opened) {
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("您当前的级别不能使用该功能"));
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));
    }
}

void TestMembershipViews::modeHours_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("09:59") << QTime(9, 59) << false;
    QTest::newRow("10:00") << QTime(10, 0) << true;
    QTest::newRow("21:59") << QTime(21, 59) << true;
    QTest::newRow("22:00") << QTime(22, 0) << false;
}

void TestMembershipViews::modeHours()
{
    QFETCH(QTime, time);
    QFETCH(bool, enabled);
    // The minute either side of each boundary: 09:59 and 22:00 fall outside the hours 10 to 21,
    // while 10:00 and 21:59 fall inside.
    m_shell->platform().clock = QDateTime(QDate(2026, 12, 13), time);
    logIn(QStringLiteral("企业旗舰版"));
    actions()->openAutoSignIn();
    AutoSignInDialog* dialog = actions()->autoSignInDialog();
    QCOMPARE(named<KitButton>(dialog, "automaticButton")->isEnabled(), enabled);
    QCOMPARE(named<KitButton>(dialog, "manualButton")->isEnabled(), enabled);
    // A disabled mode button looks it: never drawn as its usable face.
    for (KitButton* button :
         {named<KitButton>(dialog, "automaticButton"), named<KitButton>(dialog, "manualButton")}) {
        // A snapshot taken before enabling matches the enabled look only when the button was
        // already enabled, so disabled buttons must look different.
        const QImage shown = button->grab().toImage();
        button->setEnabled(true);
        QCOMPARE(shown == button->grab().toImage(), enabled);
    }
}

void TestMembershipViews::tasks_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("codes");
    QTest::addColumn<QString>("canvas");
    QTest::addColumn<QString>("shown"); // d done, p in progress, i invitation
    QTest::newRow("普通") << "个人普通版"
                          << "998" << false << "0 / 999"
                          << "i";
    QTest::newRow("专业") << "个人专业版"
                          << "998" << true << "0 / 999"
                          << "i";
    QTest::newRow("旗舰 998") << "企业旗舰版"
                              << "998" << true << "998 / 999"
                              << "p";
    QTest::newRow("旗舰 999") << "企业旗舰版"
                              << "999" << true << ""
                              << "d";
}

void TestMembershipViews::tasks()
{
    QFETCH(QString, level);
    QFETCH(QString, count);
    QFETCH(bool, codes);
    QFETCH(QString, canvas);
    QFETCH(QString, shown);
    logIn(level);
    // Only the count changes after login; the codes stay those set by logIn.
    m_shell->changeAccount([&](Session& s) { s.taskCount = count; });
    actions()->openTasks();
    TasksDialog* dialog = actions()->tasksDialog();
    QVERIFY(dialog);
    // The tasks dialog is a top-level window with no parent.
    QVERIFY(!dialog->parentWidget());
    QCOMPARE(dialog->size(), QSize(759, 463));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("我的任务"));
    QCOMPARE(named<KitLabel>(dialog, "codeLabel1")->isVisible(), codes);
    QCOMPARE(named<KitLabel>(dialog, "firstTaskDone")->isVisible(), codes);
    QCOMPARE(named<QLabel>(dialog, "firstTaskZeroOne")->isVisible(), !codes);
    QCOMPARE(named<QLabel>(dialog, "firstTaskInvitation")->isVisible(), !codes);
    if (codes) {
        QCOMPARE(named<KitLabel>(dialog, "codeLabel2")->text(), QStringLiteral("VDQ300B7M5"));
        // Each copy button sits 5 pixels right of its code label's right edge, so it follows the
        // label's width.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(
                named<KitButton>(dialog, QStringLiteral("copyButton%1").arg(i + 1))->x(),
                named<KitLabel>(dialog, QStringLiteral("codeLabel%1").arg(i + 1))->x() +
                    named<KitLabel>(dialog, QStringLiteral("codeLabel%1").arg(i + 1))->width() + 5);
        named<KitButton>(dialog, "copyButton2")->click();
        QCOMPARE(m_shell->platform().clipboard, QStringLiteral("VDQ300B7M5"));
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("复制成功"));
        QCOMPARE(MessageBoxHook::last().title, QStringLiteral("提示"));
        // The copy notice goes through the system message box.
        QVERIFY(MessageBoxHook::last().system);
        QVERIFY(named<KitButton>(dialog, "copyButton2")->isEnabled());
    }
    // Outside progress the canvas shows 0 / 999, during progress the real count, and after
    // completion nothing.
    QCOMPARE(named<TaskProgressCanvas>(dialog, "secondTaskCanvas")->shownText(), canvas);
    QCOMPARE(named<KitLabel>(dialog, "secondTaskDone")->isVisible(), shown == QStringLiteral("d"));
    QCOMPARE(named<QLabel>(dialog, "secondTaskInProgress")->isVisible(),
             shown == QStringLiteral("p"));
    QCOMPARE(named<QLabel>(dialog, "secondTaskInvitation")->isVisible(),
             shown == QStringLiteral("i"));
    dialog->close();
    // Once closed, the dialog is dropped by the actions object; QTRY waits for that.
    QTRY_VERIFY(!actions()->tasksDialog());
}

void TestMembershipViews::serviceCard()
{
    logIn(QStringLiteral("企业标准版"));
    actions()->openServiceContact();
    ServiceContactWindow* card = actions()->serviceContactWindow();
    QVERIFY(card);
    QCOMPARE(card->size(), QSize(511, 180));
    QCOMPARE(named<KitLabel>(card, "contactNameLabel")->text(), QStringLiteral("客服小美"));
    QCOMPARE(named<KitLabel>(card, "contactLabel")->text(), QStringLiteral("800012345"));
    named<KitButton>(card, "copyContactButton")->click();
    QCOMPARE(m_shell->platform().clipboard, QStringLiteral("800012345"));
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("复制成功"));
    QCOMPARE(MessageBoxHook::last().icon, int(SystemMessageBox::IconInformation));
}

void TestMembershipViews::privileges()
{
    logIn(QStringLiteral("企业定制版"));
    auto* privileges = view<PrivilegesView>();
    QCOMPARE(named<KitLabel>(privileges, "privilegesTitle")->text(), QStringLiteral("企业定制版"));
    // Custom's seventh feature stays unticked, as in the rules table.
    const bool ticks[] = {true, true, true, true, true, true, false};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(privileges->featureTicked(i), ticks[i]);
    QCOMPARE(named<KitLabel>(privileges, "outletStatus1")->text(), QStringLiteral("商城架设完成"));
    QCOMPARE(named<KitLabel>(privileges, "outletStatus2")->text(), QStringLiteral("Wap商城架设中"));
    QCOMPARE(named<KitLabel>(privileges, "outletStatus3")->text(),
             QStringLiteral("未开通该功能权限"));
    // Not-owned outlets are drawn in red and built ones in blue.
    QCOMPARE(named<KitLabel>(privileges, "outletStatus3")->colour(), QColor(189, 0, 0));
    QCOMPARE(named<KitLabel>(privileges, "outletStatus1")->colour(), QColor(0, 136, 255));
    // An outlet being built still has an enabled button, but one not owned does not.
    QVERIFY(named<KitButton>(privileges, "outletButton2")->isEnabled());
    QVERIFY(!named<KitButton>(privileges, "outletButton3")->isEnabled());
    named<KitButton>(privileges, "outletButton1")->click();
    QCOMPARE(m_shell->platform().openedAddresses, QStringList({"http://127.0.0.1/shop/"}));
    // Opening a built shop raises no box.
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void TestMembershipViews::shopAddresses_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened"); // empty: refused, and the user is told
    QTest::newRow("no scheme") << "www.x.com"
                               << "http://www.x.com";
    QTest::newRow("no scheme, port") << "shop.example.com:8080/a"
                                     << "http://shop.example.com:8080/a";
    QTest::newRow("https") << "https://shop.example.com/"
                           << "https://shop.example.com/";
    // Schemes other than http and https are neither opened nor passed on; the user gets the error
    // box instead.
    QTest::newRow("other scheme") << "file:///etc/passwd"
                                  << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
}

void TestMembershipViews::shopAddresses()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    logIn(QStringLiteral("企业定制版"));
    m_shell->changeAccount([&](Session& s) { s.pcShopUrl = stored; });
    // Cleared again so the count below only sees the click's boxes.
    MessageBoxHook::clear();
    named<KitButton>(view<PrivilegesView>(), "outletButton1")->click();
    QCOMPARE(m_shell->platform().openedAddresses,
             opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(MessageBoxHook::records().size(), opened.isEmpty() ? 1 : 0);
    if (opened.isEmpty()) {
        QCOMPARE(MessageBoxHook::last().text, ServiceNotices::unusableAddressText());
        QCOMPARE(MessageBoxHook::last().icon, int(SystemMessageBox::IconError));
    }
}

void TestMembershipViews::outletNotReady()
{
    logIn(QStringLiteral("企业旗舰版"));
    auto* privileges = view<PrivilegesView>();
    // A marker text shows whether the click below touches the clipboard.
    m_shell->platform().clipboard = QStringLiteral("before");
    QVERIFY(named<KitButton>(privileges, "outletButton4")->isEnabled());
    // The iOS outlet holds 无 and is being built, so its click shows a notice and leaves the
    // clipboard alone.
    named<KitButton>(privileges, "outletButton4")->click();
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("应用制作中,暂未生效,请尽快与客服专员联系"));
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("提示"));
    QCOMPARE(m_shell->platform().clipboard, QStringLiteral("before"));
    // The built Android outlet copies its address rather than opening it.
    named<KitButton>(privileges, "outletButton3")->click();
    QCOMPARE(m_shell->platform().clipboard, QStringLiteral("http://127.0.0.1/app.apk"));
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("安卓应用下载地址已复制到剪贴板，请下载至安卓设备中并安装，制作二维码可"
                            "联系客服专员。"));
}

// Widgets are grabbed and clicked, so a full GUI application is needed.
QTEST_MAIN(TestMembershipViews)
#include "tst_membership_views.moc"
