// What work the user did not start may change: the figures, never a choice, a typed input or
// a tick; its failures are logged, never shown. And figures never go back to what an older
// reply said.
#include "DemoServiceRunner.h"
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "funds/CreditTransferView.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "records/core/OrderFollowUp.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/UserCenterPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

// Field separator in the service's replies, both when building them here and when writing them for
// the server.
const QString Sep = QStringLiteral("#<>#");

// A successful refresh reply whose only varying fields are the level, the funds balance (fourth
// field) and the credit balance (seventh field); every other field is fixed.
QString refreshReply(const QString& level, const QString& funds, const QString& credit)
{
    return QStringList({QStringLiteral("刷新成功"), QStringLiteral("demo2"), level, funds,
                        QStringLiteral("0"), QStringLiteral("0"), credit, QStringLiteral("0"),
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("1.5"), QString(),
                        QStringLiteral("0.35")})
        .join(Sep);
}

// Session used with logInAs. Its funds 2580.5 and credit 500 are the "2580.50" and "500.00" that
// the refresh replies in refreshCause send back, so the figures stay the same there.
Session demo2()
{
    Session s;
    s.userName = QStringLiteral("demo2");
    s.loginPassword = QStringLiteral("pass1234");
    s.level = QStringLiteral("个人专业版");
    s.fundsBalance = 2580.5;
    s.creditBalance = 500;
    s.bankCardNumber = QStringLiteral("6222021001122334455");
    s.signInAvailable = true;
    s.signInAmount = QStringLiteral("0.35");
    return s;
}

// Signs in through the login form, then waits for loggedIn and for the shell to go idle, so the
// figures fetched at login have arrived before the test goes on.
void signInThroughLogin(ShellHarness& shell)
{
    LoginView* login = shell.window().view<LoginView>();
    shell.window().showLoginView();
    named<QLineEdit>(login, "accountEdit")->setText(QStringLiteral("demo2"));
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(login, "loginButton")->click();
    QTRY_VERIFY(shell.session().loggedIn);
    QVERIFY(shell.waitIdle());
}

// 企业定制版 chosen and the agreement ticked on 升级; an amount and a pay password typed on
// 资金提现.
void fillForms(MainWindow& window)
{
    window.view<UserCenterPanel>()->openOrUpgrade();
    auto* upgrade = window.view<UpgradeView>();
    QVERIFY(upgrade->isVisible());
    named<QRadioButton>(upgrade, "targetOption2")->click();
    named<QCheckBox>(upgrade, "agreementBox")->click();
    QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), QStringLiteral("2500元"));
    auto* withdraw = window.view<WithdrawView>();
    named<QLineEdit>(withdraw, "withdrawAmountEdit")->setText(QStringLiteral("150.00"));
    named<QLineEdit>(withdraw, "withdrawPayPasswordEdit")->setText(QStringLiteral("pay123456"));
}

} // namespace

class tst_background_figures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void followUpKeepsTheForms();
    void refreshCause_data();
    void refreshCause();
    void quietFailure_data();
    void quietFailure();
    void crossedReplies_data();
    void crossedReplies();
};

void tst_background_figures::init()
{
    // Clears the recorded message boxes, so each test counts only its own.
    MessageBoxHook::clear();
}

void tst_background_figures::followUpKeepsTheForms()
{
    // demo2 chooses an upgrade and types a withdrawal while a recharge order is answered;
    // the follow-up's refresh leaves both as they are, and 升级 buys what was chosen.
    DemoServiceRunner demo;
    QVERIFY(demo.isRunning());
    // The demo service answers recharge orders only after 300 ms, so the order is still open when
    // the follow-up starts.
    demo.answerOrdersAfter(300ms);
    ShellHarness shell(demo.serviceUrl(), demo.fileUrl(), demo.outsideOrigin());
    MainWindow& window = shell.window();
    // The follow-up is given short intervals here, so the order settles within the 20-second wait
    // below.
    window.orderFollowUp()->setPace({{100ms, 200ms}, 30s});
    window.show();
    signInThroughLogin(shell);

    window.navigateTo(Section::Recharge);
    MobilePage* page = named<MobilePage>(window.view<RechargeView>(), "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setText(QStringLiteral("13800138000"));
    QVERIFY(shell.waitIdle());
    QTest::mouseClick(page->tileOf(QStringLiteral("50")), Qt::LeftButton);
    QVERIFY(shell.waitIdle());
    // Submitting opens the pay password dialog. The password is typed but payment waits until the
    // forms are filled, so the refresh happens with the inputs in place.
    named<KitButton>(page, "mobileSubmitButton")->click();
    QPointer<PayPasswordDialog> dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));

    fillForms(window);
    // Both spies are created before the pay click so that neither signal can be missed.
    QSignalSpy settled(window.orderFollowUp(), &OrderFollowUp::ordersSettled);
    QSignalSpy figures(&shell.account(), &AccountState::figuresChanged);
    named<KitButton>(dialog, "payButton")->click();
    // The dialog deletes itself once the order is paid, which nulls the QPointer.
    QTRY_VERIFY(dialog.isNull());
    // The credit balance right after the order; the follow-up's figures may lower it but must not
    // raise it (checked below).
    const double creditAfterOrder = shell.session().creditBalance;
    QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 20000);
    // The order's figures, then the follow-up's refresh.
    QTRY_VERIFY(figures.size() >= 2);
    QVERIFY(shell.waitIdle());
    // Only the order's success box appeared; the background refresh showed none.
    QCOMPARE(MessageBoxHook::records().size(), 1); // the order's own success box

    auto* upgrade = window.view<UpgradeView>();
    auto* withdraw = window.view<WithdrawView>();
    QVERIFY(named<QRadioButton>(upgrade, "targetOption2")->isChecked());
    QVERIFY(named<QCheckBox>(upgrade, "agreementBox")->isChecked());
    QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), QStringLiteral("2500元"));
    QCOMPARE(named<QLineEdit>(withdraw, "withdrawAmountEdit")->text(), QStringLiteral("150.00"));
    QCOMPARE(named<QLineEdit>(withdraw, "withdrawPayPasswordEdit")->text(),
             QStringLiteral("pay123456"));
    // The figures did come: the service's balances after the order.
    QVERIFY(shell.session().creditBalance <= creditAfterOrder);

    // The upgrade is bought with the choices made before the refresh. Confirming it signs the
    // session out, which is what the wait below looks for.
    window.view<UserCenterPanel>()->openOrUpgrade();
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    named<KitButton>(upgrade, "upgradeButton")->click();
    QTRY_VERIFY(!shell.session().loggedIn);
    // The second box: the first is the order's success box, the second is the upgrade question.
    const MessageBoxRecord question = MessageBoxHook::records().at(1);
    QVERIFY(question.text.startsWith(
        QStringLiteral("确认要升级相关服务级别吗？开通成功后将立即生效,且无法撤回")));
    QVERIFY(question.text.contains(QStringLiteral("企业定制版")));
    QVERIFY(question.text.contains(QStringLiteral("2500元")));

    // The service holds what was chosen.
    signInThroughLogin(shell);
    QCOMPARE(shell.session().level, QStringLiteral("企业定制版"));
}

void tst_background_figures::refreshCause_data()
{
    // Columns: whether the user pressed 刷新, the level the service returns, the option left
    // checked, the fee shown, whether 升级 stays enabled, and whether the withdrawal inputs survive.
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("checkedOption");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<bool>("upgradeEnabled");
    QTest::addColumn<bool>("inputsKept");

    // A background refresh at the same level leaves option 2 and its fee of 2500元 as they were.
    QTest::newRow("background, same level")
        << false << QStringLiteral("个人专业版") << "targetOption2"
        << "2500元" << true << true;
    // Reached meanwhile (another channel): the choice stays, 升级 greys with the reason.
    QTest::newRow("background, level reached")
        << false << QStringLiteral("企业定制版") << "targetOption2"
        << "0元" << false << true;
    // A higher level reached meanwhile also keeps the choice and the fee, but 升级 is disabled and
    // the reason names the level.
    QTest::newRow("background, level passed")
        << false << QStringLiteral("企业旗舰版") << "targetOption2"
        << "2500元" << false << true;
    // The user's own 刷新 starts the forms afresh, as at login.
    QTest::newRow("pressed, same level") << true << QStringLiteral("个人专业版") << "targetOption1"
                                         << "1600元" << true << false;
    QTest::newRow("pressed, level reached")
        << true << QStringLiteral("企业定制版") << "targetOption3"
        << "1500元" << true << false;
}

void tst_background_figures::refreshCause()
{
    QFETCH(bool, pressed);
    QFETCH(QString, level);
    QFETCH(QString, checkedOption);
    QFETCH(QString, fee);
    QFETCH(bool, upgradeEnabled);
    QFETCH(bool, inputsKept);

    LoopbackHttpFixture server;
    QVERIFY(server.start());
    // Every refresh request gets a reply carrying the row's level and demo2's unchanged balances.
    server.setReplyText("/shuaxin.php", refreshReply(level, "2580.50", "500.00"));
    ShellHarness shell(server.baseUrl());
    shell.logInAs(demo2());
    MainWindow& window = shell.window();
    fillForms(window);
    // Cleared again after fillForms, so only boxes caused by the refresh are counted.
    MessageBoxHook::clear();

    const auto cause =
        pressed ? AccountState::RefreshCause::User : AccountState::RefreshCause::Background;
    // Runs the refresh coroutine to completion and checks that it reports success.
    QVERIFY(QCoro::waitFor(window.view<UserCenterPanel>()->refresh(cause)));
    QCOMPARE(shell.session().level, level);
    QVERIFY(MessageBoxHook::records().isEmpty());

    auto* upgrade = window.view<UpgradeView>();
    QVERIFY(named<QRadioButton>(upgrade, checkedOption)->isChecked());
    QVERIFY(named<QCheckBox>(upgrade, "agreementBox")->isChecked());
    QCOMPARE(named<KitLabel>(upgrade, "currentLevel")->text(), level);
    QCOMPARE(named<KitLabel>(upgrade, "feeLabel")->text(), fee);
    QCOMPARE(named<KitButton>(upgrade, "upgradeButton")->isEnabled(), upgradeEnabled);
    const QString reason = named<KitLabel>(upgrade, "upgradeReason")->text();
    // The reason label mentions the level exactly when 升级 is disabled.
    QCOMPARE(reason.contains(level), !upgradeEnabled);
    auto* withdraw = window.view<WithdrawView>();
    QCOMPARE(named<QLineEdit>(withdraw, "withdrawAmountEdit")->text(),
             inputsKept ? QStringLiteral("150.00") : QString());
    QCOMPARE(named<QLineEdit>(withdraw, "withdrawPayPasswordEdit")->text(),
             inputsKept ? QStringLiteral("pay123456") : QString());
}

void tst_background_figures::quietFailure_data()
{
    QTest::addColumn<QString>("reply");
    // An empty reply, and a reply that carries text but none of the refresh's fields.
    QTest::newRow("no answer") << QString();
    QTest::newRow("no figures") << QStringLiteral("系统维护中");
}

void tst_background_figures::quietFailure()
{
    // The follow-up's refresh fails: logged, tried again at the follow-up's pace, no box.
    QFETCH(QString, reply);
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    server.setReplyText("/shuaxin.php", reply);
    ShellHarness shell(server.baseUrl());
    shell.logInAs(demo2());
    MainWindow& window = shell.window();
    // Short intervals so that the three attempts fit inside the default QTRY timeout.
    window.orderFollowUp()->setPace({{20ms, 40ms}, 30s});
    MessageBoxHook::clear();
    const QRegularExpression logged(QStringLiteral("^background refresh "));
    // One expected log line per attempt; each ignoreMessage also makes the test fail if its
    // message never arrives.
    for (int attempt = 0; attempt < 3; ++attempt)
        QTest::ignoreMessage(QtInfoMsg, logged);

    // Emits the follow-up's signal directly, so the background refresh starts without any order.
    Q_EMIT window.orderFollowUp()->ordersSettled();
    // Three requests to the refresh endpoint: the failure is retried instead of given up on.
    QTRY_COMPARE(server.requestCount(), 3);
    QVERIFY(shell.waitIdle());
    QVERIFY(MessageBoxHook::records().isEmpty());
    // The failed refreshes left the figures and the login as they were.
    QCOMPARE(shell.session().fundsBalance, 2580.5);
    QVERIFY(shell.session().loggedIn);
}

void tst_background_figures::crossedReplies_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("refreshes");
    // Rows: whether the 转出 reply is released before the 转入 reply, and how many refresh requests
    // are then expected.
    QTest::newRow("answered in order") << false << 0;
    // 转出 is answered first; the older 转入 reply must not bring back its figures.
    QTest::newRow("answered in reverse") << true << 1;
}

void tst_background_figures::crossedReplies()
{
    QFETCH(bool, reverse);
    QFETCH(int, refreshes);
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    // 2580.50 / 500.00, then 转入 100 and 转出 50, as the service handled them.
    server.setReplyText("/zhuanru.php", QStringLiteral("成功") + Sep + "2480.50" + Sep + "600.00");
    server.setReplyText("/zhuanchu.php", QStringLiteral("成功") + Sep + "2530.50" + Sep + "550.00");
    server.setReplyText("/shuaxin.php",
                        refreshReply(QStringLiteral("个人专业版"), "2530.50", "550.00"));
    ShellHarness shell(server.baseUrl());
    shell.logInAs(demo2());
    MainWindow& window = shell.window();
    window.showFundsPage(2);
    auto* transfer = window.view<CreditTransferView>();
    // While held, the server keeps requests without answering them, so the order of the replies is
    // chosen below.
    server.holdReplies(true);
    named<QLineEdit>(transfer, "transferInEdit")->setText(QStringLiteral("100"));
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    named<KitButton>(transfer, "transferInButton")->click();
    // Waits for the 转入 request before starting 转出, so held index 0 is 转入 and index 1 is 转出.
    QVERIFY(server.waitForRequests(1));
    named<QLineEdit>(transfer, "transferOutEdit")->setText(QStringLiteral("50"));
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    named<KitButton>(transfer, "transferOutButton")->click();
    QVERIFY(server.waitForRequests(2));
    QTRY_COMPARE(server.heldCount(), 2);

    // Releases 转出 first in the reverse row; the credit then shows 550, otherwise 600 from 转入.
    server.releaseHeldAt(reverse ? 1 : 0);
    QTRY_COMPARE(shell.session().creditBalance, reverse ? 550.0 : 600.0);
    // Stops holding and releases the reply that is left, which is then the only one held.
    server.holdReplies(false);
    server.releaseHeldAt(0);
    QVERIFY(shell.waitIdle());

    // Either way the final figures are the ones after 转出; the older 转入 reply does not bring back
    // 2480.50 and 600.00.
    QCOMPARE(shell.session().fundsBalance, 2530.5);
    QCOMPARE(shell.session().creditBalance, 550.0);
    QCOMPARE(named<KitLabel>(transfer, "transferInFigure")->text(), QStringLiteral("2,530.50"));
    QCOMPARE(named<KitLabel>(transfer, "transferOutFigure")->text(), QStringLiteral("550.00"));
    // Counts refresh requests: one in the reverse row and none when the replies come in order.
    qsizetype refreshed = 0;
    for (const RecordedRequest& request : server.requests())
        refreshed += request.target() == "/shuaxin.php";
    QCOMPARE(refreshed, qsizetype(refreshes));
}

QTEST_MAIN(tst_background_figures)
#include "tst_background_figures.moc"
