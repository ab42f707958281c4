// Replies that come back late: after a logout, after another account logged in, after
// a fill ran while the request was out, or after the window that asked was closed. For
// every exchange that changes the account or shows a box, the request is started against a
// loopback service that holds its answer, the interference happens, and then the answer is
// let through.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "account/AvatarPicture.h"
#include "funds/BankCardDialog.h"
#include "funds/CreditTransferView.h"
#include "funds/FundsSummaryView.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "payment/PayPasswordDialog.h"
#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "records/RecordsView.h"
#include "session/LoginView.h"
#include "session/RecoverPasswordView.h"
#include "session/RegisterView.h"
#include "ui/BusyIndicator.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/AutoSignInDialog.h"
#include "usercentre/ChangePasswordView.h"
#include "usercentre/MembershipActions.h"
#include "usercentre/OpenServiceView.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/UserCenterPanel.h"
#include "verify/VerificationView.h"
#include "verify/core/QueryKinds.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Checks that answers arriving after the account has changed cannot reach the new state. Each
// lateReply row builds a Bench, makes the loopback server hold its replies, starts one exchange
// from cases(), applies one Interference and then releases the held answer. After a logout or a
// second login it scans every widget for Marker and checks boxes, session and controls. After a
// fill it checks the held controls keep their inputs, and after a window close it checks the
// change still lands. accountFreeReply does the same for exchanges tied to no login. Reply fields
// are joined by Sep.
const QString Sep = QStringLiteral("#<>#");
// Every figure and text the held replies carry has these digits; none of the accounts has.
const QString Marker = QStringLiteral("9731");

// One is chosen per lateReply row; WindowClosed rows exist only for cases that set closeWindow.
enum class Interference
{
    LogOut,       // the account logs out while the request is out
    OtherAccount, // ... and another account logs in
    Fill,         // the account's figures change (a refresh, say) while it is out
    WindowClosed  // the window that asked is closed while it is out
};

// One fresh client and server per row. start() must succeed before shell, window() or view() are
// used, because shell stays null until then.
struct Bench
{
    LoopbackHttpFixture server;
    std::unique_ptr<ShellHarness> shell;
    QTemporaryDir files;

    bool start()
    {
        if (!server.start())
            return false;
        // The shell gets the base URL for its first two addresses and, as the third, the same URL
        // with its final character chopped.
        QString origin = server.baseUrl();
        origin.chop(1);
        shell = std::make_unique<ShellHarness>(server.baseUrl(), server.baseUrl(), origin);
        // A fixed clock makes date-dependent behaviour the same on every run; the dates in the
        // held replies fall on or after this day.
        shell->platform().clock = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
        shell->logInAs(first());
        // Boxes shown during the login are dropped, so each row counts only boxes raised after its
        // start.
        MessageBoxHook::clear();
        return true;
    }

    // Builds a logged-in session from the given figures plus fixed profile values. None of these
    // values contains Marker, so any Marker text found later can only have come from a held reply.
    static Session account(const QString& name, const QString& level, double funds, double credit)
    {
        Session s;
        s.userName = name;
        s.loginPassword = QStringLiteral("pass1234");
        s.level = level;
        s.fundsBalance = funds;
        s.creditBalance = credit;
        s.realName = QStringLiteral("李娜");
        s.bankCardNumber = QStringLiteral("6222021234567890");
        s.bankName = QStringLiteral("工商银行");
        s.bankCardRemark = QStringLiteral("工资卡");
        s.signInAvailable = true;
        s.signInAmount = QStringLiteral("0.35");
        s.registeredOn = QStringLiteral("2026-01-02");
        s.moodText = QStringLiteral("晴");
        return s;
    }
    static Session first()
    {
        return account(QStringLiteral("demo2"), QStringLiteral("企业标准版"), 2500, 120);
    }
    // The second account differs from the first only in name and balances, so the checks after
    // OtherAccount can tell whose figures are shown.
    static Session second()
    {
        return account(QStringLiteral("demo7"), QStringLiteral("企业标准版"), 3100, 140);
    }

    MainWindow& window() { return shell->window(); }
    template <typename T> T* view() { return shell->window().view<T>(); }
    MembershipActions* actions() { return shell->window().findChild<MembershipActions*>(); }
    // Sets the text the server sends back for this script; the request path is the script with a
    // leading slash.
    void answer(const QByteArray& script, const QString& text)
    {
        server.setReplyText("/" + script, text);
    }
    bool waitIdle() { return shell->waitIdle(); }
};

// Every text a user could read in any window of the program.
QStringList visibleTexts()
{
    QStringList texts;
    // allWidgets includes hidden and parentless widgets, so a value counts once it reaches any
    // widget, even one not on screen.
    const QList<QWidget*> widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        // Each widget is read as the first matching kind only. From item views, the display text
        // of every top-level cell is taken.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << edit->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            QAbstractItemModel* model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column)
                    texts << model->index(row, column).data().toString();
            }
        }
    }
    return texts;
}

// An exchange that belongs to a login. script and reply are what the server sends for its request,
// and start performs it and returns the controls that must be held. The first control returned is
// the one that started the request and is the one checked for enabled state.
struct Case
{
    QByteArray script;
    QString reply;
    // Starts the request; what it holds (the control that started it and its inputs).
    std::function<QList<QWidget*>(Bench&)> start;
    // The started control's rule once logged out (most are disabled) and for the second
    // account (most are enabled).
    bool enabledSignedOut = false;
    // Compared with the started control's enabled state after a second login; enabledSignedOut is
    // compared after a plain logout.
    bool enabledForSecond = true;
    // Closes the window the request was made from (none: the request has no window of its
    // own), and tells whether the accepted change is on the account afterwards.
    std::function<void(Bench&)> closeWindow = {};
    // landed is checked twice: before the reply is released, when it must be false, and after,
    // when it must be true.
    std::function<bool(Bench&)> landed = {};
    // Whether the request holds what it returns (BusyIndicator), or these only wait for it.
    bool holds = true;
};

// Typed into the pay-password dialog of an open order or query.
void payInDialog()
{
    // Needs an open pay-password dialog; without one, QVERIFY fails the test and leaves this
    // helper at once.
    PayPasswordDialog* dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
    named<KitButton>(dialog, "payButton")->click();
}

QMap<QString, Case> cases()
{
    // Keys are the row names used by lateReply_data. Fields an entry leaves out keep their
    // defaults until the adjustments after the table.
    QMap<QString, Case> table;
    // The amount field carries Marker, so a leak of this answer shows up in visibleTexts.
    table["claim"] = {"qiandao.php",
                      QStringLiteral("成功") + Sep + "9731.00" + Sep + "0.35" + Sep + "x" + Sep +
                          "2026-12-13 08:08:08",
                      [](Bench& b) -> QList<QWidget*> {
                          KitButton* button =
                              named<KitButton>(b.view<UserCenterPanel>(), "signInButton");
                          button->click();
                          return {button};
                      }};
    // Sixteen fields that repeat the first account's name, with Marker in the balance fields.
    table["refresh"] = {
        "shuaxin.php",
        QStringList({QStringLiteral("成功"), "demo2", QStringLiteral("企业标准版"), "9731.00", "0",
                     "0", "9731.00", "0", "1", "0", "0", "0", "0", "0", "", "0.35"})
            .join(Sep),
        [](Bench& b) -> QList<QWidget*> {
            KitButton* button = named<KitButton>(b.view<UserCenterPanel>(), "refreshButton");
            button->click();
            return {button};
        }};
    table["sign-in records"] = {"qiandaojilu.php",
                                QStringList({QStringLiteral("成功"), "9731", "9731.00", "9731.00",
                                             "9731", QStringLiteral("无记录")})
                                    .join(Sep),
                                [](Bench& b) -> QList<QWidget*> {
                                    auto* home = b.view<AccountHomeView>();
                                    b.window().navigateTo(Section::AccountHome);
                                    // The button is looked up again after the click and returned
                                    // as the held control.
                                    named<KitButton>(home, "refreshSignInButton")->click();
                                    return {named<KitButton>(home, "refreshSignInButton")};
                                }};
    table["mood"] = {"shezhixinqing.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
                         auto* home = b.view<AccountHomeView>();
                         b.window().navigateTo(Section::AccountHome);
                         // The answer queued for the mood prompt starts with Marker, so the typed
                         // mood is caught if it stays on screen after the reply.
                         b.shell->platform().inputAnswers = {Marker + QStringLiteral("心情")};
                         home->setMood();
                         return {named<KitLink>(home, "setMoodLink")};
                     }};
    table["sign-in mode"] = {"moshi.php", QStringLiteral("成功") + Sep + "9731",
                             [](Bench& b) -> QList<QWidget*> {
                                 b.actions()->openAutoSignIn();
                                 AutoSignInDialog* dialog = b.actions()->autoSignInDialog();
                                 // Both mode buttons are held. The automatic button started the
                                 // request, so it is listed first, where lateReply checks enabled
                                 // state.
                                 named<KitButton>(dialog, "automaticButton")->click();
                                 return {named<KitButton>(dialog, "automaticButton"),
                                         named<KitButton>(dialog, "manualButton")};
                             }};
    table["withdrawal"] = {
        "tixian.php",
        QStringLiteral("成功") + Sep + "9731.00" + Sep + "120.00" + Sep + "2026-12-14 08:08:08",
        [](Bench& b) -> QList<QWidget*> {
            b.window().navigateTo(Section::Funds);
            b.view<TopUpView>()->selectPage(3);
            auto* view = b.view<WithdrawView>();
            named<QLineEdit>(view, "withdrawAmountEdit")->setText(QStringLiteral("120"));
            named<QLineEdit>(view, "withdrawPayPasswordEdit")->setText(QStringLiteral("pay123456"));
            named<KitButton>(view, "withdrawButton")->click();
            // The button and both fields it read are held, so a Fill row can check that both texts
            // stay as typed.
            return {named<KitButton>(view, "withdrawButton"),
                    named<QLineEdit>(view, "withdrawAmountEdit"),
                    named<QLineEdit>(view, "withdrawPayPasswordEdit")};
        }};
    table["transfer"] = {
        "zhuanru.php", QStringLiteral("成功") + Sep + "9731.00" + Sep + "9731.00",
        [](Bench& b) -> QList<QWidget*> {
            b.window().navigateTo(Section::Funds);
            b.view<TopUpView>()->selectPage(2);
            auto* view = b.view<CreditTransferView>();
            named<QLineEdit>(view, "transferInEdit")->setText(QStringLiteral("100"));
            // The hook answers the confirmation with Yes, so the click goes on to send the
            // transfer request.
            MessageBoxHook::setNextAnswer(MessageBox::Yes);
            named<KitButton>(view, "transferInButton")->click();
            return {named<KitButton>(view, "transferInButton"),
                    named<QLineEdit>(view, "transferInEdit")};
        }};
    table["transfer out"] = {
        "zhuanchu.php", QStringLiteral("成功") + Sep + "9731.00" + Sep + "9731.00",
        [](Bench& b) -> QList<QWidget*> {
            b.window().navigateTo(Section::Funds);
            b.view<TopUpView>()->selectPage(2);
            auto* view = b.view<CreditTransferView>();
            named<QLineEdit>(view, "transferOutEdit")->setText(QStringLiteral("100"));
            MessageBoxHook::setNextAnswer(MessageBox::Yes);
            named<KitButton>(view, "transferOutButton")->click();
            return {named<KitButton>(view, "transferOutButton"),
                    named<QLineEdit>(view, "transferOutEdit")};
        }};
    table["price lookup"] = {
        "chaxunjinhuojia.php", QStringLiteral("成功") + Sep + "9731.00",
        [](Bench& b) -> QList<QWidget*> {
            b.answer("mobinfo.do", QStringLiteral("1380013|北京|移动"));
            b.window().navigateTo(Section::Recharge);
            auto* recharge = b.view<RechargeView>();
            recharge->selectPage(1);
            auto* page = named<MobilePage>(recharge, "mobilePage");
            // Nothing is clicked; entering the number is what starts this exchange.
            named<QLineEdit>(page, "mobileNumberEdit")->setText(QStringLiteral("13800138000"));
            // The order cannot be placed until its price is in.
            return {named<KitButton>(page, "mobileSubmitButton")};
        }};
    table["card lookup"] = {
        "chaxunkaxinxi.php",
        QStringLiteral("成功") + Sep + Marker + QStringLiteral("银行") + Sep + Marker,
        [](Bench& b) -> QList<QWidget*> {
            BankCardDialog* dialog = BankCardDialog::open(b.shell->context(), &b.window());
            named<QLineEdit>(dialog, "cardNumberEdit")->setText(QStringLiteral("6222020000000001"));
            named<KitButton>(dialog, "cardLookupButton")->click();
            // The card number typed here has no Marker; only the reply's bank name and card type
            // carry it.
            return {named<KitButton>(dialog, "cardLookupButton"),
                    named<QLineEdit>(dialog, "cardNumberEdit")};
        }};
    // The lookup must finish before binding is possible. So replies flow while it runs, and
    // holding resumes only for the binding request, whose card number carries Marker.
    table["card binding"] = {
        "bdyhk.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
            b.answer("chaxunkaxinxi.php", QStringLiteral("成功") + Sep +
                                              QStringLiteral("农业银行") + Sep +
                                              QStringLiteral("借记卡"));
            BankCardDialog* dialog = BankCardDialog::open(b.shell->context(), &b.window());
            named<QLineEdit>(dialog, "cardNumberEdit")->setText(QStringLiteral("6222020000009731"));
            b.server.holdReplies(false);
            named<KitButton>(dialog, "cardLookupButton")->click();
            b.waitIdle();
            b.server.holdReplies(true);
            // The binding is confirmed through a system box, which the hook answers with OK.
            MessageBoxHook::setNextAnswer(SystemMessageBox::OkResult);
            named<KitButton>(dialog, "bindCardButton")->click();
            return {named<KitButton>(dialog, "bindCardButton"),
                    named<QLineEdit>(dialog, "cardRemarkEdit")};
        }};
    // Number information and price are answered and let through so that the order can be
    // submitted. Only the order, sent after the pay password is entered, is held.
    table["recharge order"] = {
        "chongzhijiekou.php", QStringLiteral("成功") + Sep + "9731.00" + Sep + "9731.00",
        [](Bench& b) -> QList<QWidget*> {
            b.answer("mobinfo.do", QStringLiteral("1380013|北京|移动"));
            b.answer("chaxunjinhuojia.php", QStringLiteral("成功") + Sep + "49.5");
            b.server.holdReplies(false);
            b.window().navigateTo(Section::Recharge);
            auto* recharge = b.view<RechargeView>();
            recharge->selectPage(1);
            named<QLineEdit>(named<MobilePage>(recharge, "mobilePage"), "mobileNumberEdit")
                ->setText(QStringLiteral("13800138000"));
            b.waitIdle();
            named<KitButton>(named<MobilePage>(recharge, "mobilePage"), "mobileSubmitButton")
                ->click();
            b.server.holdReplies(true);
            // The dialog is fetched before payInDialog so that its button and field can be
            // returned afterwards.
            PayPasswordDialog* dialog = PayPasswordDialog::current();
            payInDialog();
            return {named<KitButton>(dialog, "payButton"),
                    named<QLineEdit>(dialog, "payPasswordEdit")};
        }};
    table["paid query"] = {"bianminchaxun.php",
                           QStringLiteral("成功") + Sep + Marker + QStringLiteral("一致") + Sep +
                               "9731.00",
                           [](Bench& b) -> QList<QWidget*> {
                               b.window().navigateTo(Section::Verification);
                               auto* verify = b.view<VerificationView>();
                               verify->selectPage(3);
                               // Every visible, enabled field on the selected page gets the same
                               // phone number.
                               const QList<QLineEdit*> edits = verify->findChildren<QLineEdit*>();
                               for (QLineEdit* edit : edits) {
                                   if (edit->isVisible() && edit->isEnabled())
                                       edit->setText(QStringLiteral("13800138000"));
                               }
                               verify->startPaidCheck(QueryKinds::phone());
                               PayPasswordDialog* dialog = PayPasswordDialog::current();
                               payInDialog();
                               return {named<KitButton>(dialog, "payButton"),
                                       named<QLineEdit>(dialog, "payPasswordEdit")};
                           }};
    table["voucher"] = {
        "yanzhengdyj.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
            // changeAccount edits the logged-in session's level before OpenServiceView is shown.
            b.shell->changeAccount([](Session& s) { s.level = QStringLiteral("个人普通版"); });
            auto* open = b.view<OpenServiceView>();
            b.window().showView(open);
            named<QCheckBox>(open, "voucherBox")->click();
            // The voucher code carries Marker, so a field that still shows it after the reply
            // counts as a leak.
            named<QLineEdit>(open, "voucherEdit")->setText(QStringLiteral("VDQ973101"));
            named<KitButton>(open, "useButton")->click();
            return {named<KitButton>(open, "useButton"), named<QLineEdit>(open, "voucherEdit"),
                    named<QCheckBox>(open, "voucherBox")};
        }};
    table["opening"] = {"kaitong.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
                            b.shell->changeAccount(
                                [](Session& s) { s.level = QStringLiteral("个人普通版"); });
                            auto* open = b.view<OpenServiceView>();
                            b.window().showView(open);
                            named<QCheckBox>(open, "agreementBox")->click();
                            MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
                            named<KitButton>(open, "openButton")->click();
                            return {named<KitButton>(open, "openButton")};
                        }};
    table["upgrade"] = {"shengji.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
                            auto* upgrade = b.view<UpgradeView>();
                            b.window().showView(upgrade);
                            named<QCheckBox>(upgrade, "agreementBox")->click();
                            MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
                            named<KitButton>(upgrade, "upgradeButton")->click();
                            return {named<KitButton>(upgrade, "upgradeButton"),
                                    named<QRadioButton>(upgrade, "targetOption2")};
                        }};
    table["avatar"] = {"touxiang.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
                           const QString path = b.files.filePath(QStringLiteral("new.bmp"));
                           // An 80x80 BMP is written into the row's temporary folder and given out
                           // as the next file name the platform returns.
                           QImage picture(80, 80, QImage::Format_RGB32);
                           picture.fill(QColor(200, 30, 30));
                           picture.save(path, "BMP");
                           b.shell->platform().nextFileName = path;
                           MessageBoxHook::setNextAnswer(SystemMessageBox::OkResult);
                           b.view<AccountHomeView>()->changeAvatar();
                           return {
                               named<AvatarPicture>(b.view<UserCenterPanel>(), "userCenterAvatar")};
                       }};
    // The single record after the status has fields split by '|'. Both the order number and one
    // field contain Marker.
    table["records"] = {"chaxun.php",
                        QStringLiteral("成功") + Sep +
                            QStringLiteral("2026120197310001|话费充值|") + Marker +
                            QStringLiteral("|100|99.5|成功|2026-12-01 08:08:08|"),
                        [](Bench& b) -> QList<QWidget*> {
                            b.window().navigateTo(Section::Records);
                            auto* records = b.view<RecordsView>();
                            named<KitButton>(records, "queryButton")->click();
                            return {named<KitButton>(records, "queryButton"),
                                    named<QComboBox>(records, "recordKind")};
                        }};
    // The reply is a payment address, not fields; an address opened after release would fail the
    // openedAddresses check.
    table["top-up"] = {
        "jiakuan.php", QStringLiteral("http://127.0.0.1:9/pay/9731"),
        [](Bench& b) -> QList<QWidget*> {
            b.window().navigateTo(Section::Funds);
            auto* topUp = b.view<TopUpView>();
            topUp->selectPage(1);
            named<QLineEdit>(topUp, "topUpAmountEdit")->setText(QStringLiteral("88"));
            named<QCheckBox>(topUp, "topUpAgreement")->click();
            named<KitButton>(topUp, "topUpSubmitButton")->click();
            return {named<KitButton>(topUp, "topUpSubmitButton"),
                    named<QLineEdit>(topUp, "topUpAmountEdit")};
        }};
    table["login password"] = {
        "xgmm.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
            auto* view = b.view<ChangePasswordView>();
            b.window().showView(view);
            named<QLineEdit>(view, "loginCurrentEdit")->setText(QStringLiteral("pass1234"));
            // The new password contains Marker, so a field that kept it would be reported.
            named<QLineEdit>(view, "loginNewEdit")->setText(QStringLiteral("pass9731"));
            named<QLineEdit>(view, "loginConfirmEdit")->setText(QStringLiteral("pass9731"));
            MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
            named<KitButton>(view, "changeLoginButton")->click();
            return {named<KitButton>(view, "changeLoginButton"),
                    named<QLineEdit>(view, "loginNewEdit")};
        }};
    table["pay password"] = {
        "xgzfmm.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
            auto* view = b.view<ChangePasswordView>();
            b.window().showView(view);
            named<QLineEdit>(view, "payCurrentEdit")->setText(QStringLiteral("pay123456"));
            named<QLineEdit>(view, "payNewEdit")->setText(QStringLiteral("pay9731x"));
            named<QLineEdit>(view, "payConfirmEdit")->setText(QStringLiteral("pay9731x"));
            MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
            named<KitButton>(view, "changePayButton")->click();
            return {named<KitButton>(view, "changePayButton"),
                    named<QLineEdit>(view, "payNewEdit")};
        }};
    table["logout"] = {"zx.php", QStringLiteral("成功"), [](Bench& b) -> QList<QWidget*> {
                           MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
                           auto* panel = b.view<UserCenterPanel>();
                           // The avatar is returned as the held control, so it must be disabled
                           // while the logout request is out.
                           panel->logout();
                           return {named<AvatarPicture>(panel, "userCenterAvatar")};
                       }};
    // Rules that no logout changes: the view is out of reach until the next login, or
    // its own agreement box decides.
    for (const char* name :
         {"mood", "refresh", "avatar", "logout", "login password", "pay password"})
        table[name].enabledSignedOut = true;
    // The price lookup holds no control: the page's order waits for its price, and the next
    // account's page has none either.
    table["price lookup"].holds = false;
    table["price lookup"].enabledForSecond = false;
    // The agreement ticked for the opening, the upgrade and the top-up is not the next
    // account's.
    for (const char* name : {"opening", "upgrade", "top-up"})
        table[name].enabledForSecond = false;
    // A change the service accepted lands on the account although its window has gone.
    table["sign-in mode"].closeWindow = [](Bench& b) { b.actions()->autoSignInDialog()->close(); };
    table["sign-in mode"].landed = [](Bench& b) {
        // Shown at once: the sign-in line says the reward comes by itself.
        return b.shell->session().autoSignIn &&
               named<KitLabel>(b.view<FundsSummaryView>(), "signInText")
                   ->text()
                   .contains(QStringLiteral("今日9点前将自动签到领取"));
    };
    // No pointer to the dialog is kept, so every BankCardDialog among the top-level windows is
    // closed.
    table["card binding"].closeWindow = [](Bench&) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<BankCardDialog*>(window))
                dialog->close();
        }
    };
    // Both the session and the withdraw view's card label must show the bound number.
    table["card binding"].landed = [](Bench& b) {
        return b.shell->session().bankCardNumber == QStringLiteral("6222020000009731") &&
               named<KitLabel>(b.view<WithdrawView>(), "cardNumberValue")->text() ==
                   QStringLiteral("6222020000009731");
    };
    // The upgrade form forgets its choice at logout, so nothing is left to buy.
    table["upgrade"].enabledSignedOut = false;
    // A voucher check ends with the box unticked for the next account.
    table["voucher"].enabledForSecond = false;
    return table;
}

} // namespace

class tst_late_replies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void lateReply_data();
    void lateReply();
    void accountFreeReply_data();
    void accountFreeReply();
};

void tst_late_replies::cleanup()
{
    // Runs after every row, including one that failed midway, so hook state never carries into the
    // next row.
    MessageBoxHook::clear();
}

void tst_late_replies::lateReply_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<int>("interference");
    // cases() builds a fresh table on each call; row names join the exchange and the interference.
    const QStringList names = cases().keys();
    for (const QString& name : names) {
        QTest::addRow("%s, logged out", qPrintable(name)) << name << int(Interference::LogOut);
        QTest::addRow("%s, another account", qPrintable(name))
            << name << int(Interference::OtherAccount);
        QTest::addRow("%s, fill", qPrintable(name)) << name << int(Interference::Fill);
        // Only exchanges that define closeWindow get a window-closed row.
        if (cases().value(name).closeWindow) {
            QTest::addRow("%s, window closed", qPrintable(name))
                << name << int(Interference::WindowClosed);
        }
    }
}

void tst_late_replies::lateReply()
{
    QFETCH(QString, exchange);
    QFETCH(int, interference);
    const Case row = cases().value(exchange);
    Bench b;
    QVERIFY(b.start());
    // The answer is set before holding starts, and holding starts before start() sends anything,
    // so the request waits at the server.
    b.answer(row.script, row.reply);
    b.server.holdReplies(true);

    // QPointer makes controls deleted by a logout or window close read as null instead of
    // dangling.
    QList<QPointer<QWidget>> held;
    for (QWidget* control : row.start(b))
        held.append(control);
    QVERIFY(b.server.waitForRequests(1));
    // Both the request's arrival and a held reply are awaited; while the answer is out, the first
    // control must already be disabled.
    QTRY_VERIFY(b.server.heldCount() > 0);
    QVERIFY(!held.constFirst()->isEnabled());
    // The line edit texts at the moment of sending, compared after a Fill.
    QStringList inputs;
    for (const QPointer<QWidget>& control : held) {
        if (auto* edit = qobject_cast<QLineEdit*>(control.data()))
            inputs << edit->text();
    }

    switch (Interference(interference)) {
    case Interference::LogOut:
        b.shell->account().logOut();
        break;
    case Interference::OtherAccount:
        b.shell->account().logOut();
        b.shell->logInAs(Bench::second());
        break;
    case Interference::Fill: {
        // What a refresh does: the figures change under the same login.
        AccountState& account = b.shell->account();
        // Changes the credit under the current generation, as a refresh of the same login would.
        // 130 differs from both accounts' credit.
        account.setCreditAfterQuery(account.generation(), 130);
        // Whatever the fill's rules say, the request still holds its controls and inputs.
        QStringList after;
        for (const QPointer<QWidget>& control : held) {
            QVERIFY(control);
            // Rows that hold nothing only need their controls to survive the fill.
            if (!row.holds)
                continue;
            QVERIFY(BusyIndicator::isHeld(control));
            // A held field cannot be typed into; any other held control cannot be pressed.
            if (auto* edit = qobject_cast<QLineEdit*>(control.data())) {
                QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
                after << edit->text();
            } else {
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            }
        }
        QCOMPARE(after, inputs);
        // A Fill row ends once the reply has landed; the leak checks below apply only to the
        // logout and second-account rows.
        b.server.releaseHeld();
        QVERIFY(b.waitIdle());
        return;
    }
    case Interference::WindowClosed: {
        row.closeWindow(b);
        // The number of boxes before release; a reply whose window is gone must add none.
        const qsizetype boxes = MessageBoxHook::records().size();
        QVERIFY(!row.landed(b));
        b.server.releaseHeld();
        QVERIFY(b.waitIdle());
        // qWait(0) processes pending events, so updates the reply triggers land before the checks.
        QTest::qWait(0);
        // The change is on the account and shown; no box speaks for a window that is gone.
        QVERIFY(row.landed(b));
        QCOMPARE(MessageBoxHook::records().size(), boxes);
        QVERIFY(b.shell->account().isLoggedIn());
        return;
    }
    }

    // The number of boxes before release, compared after the reply has been processed.
    const qsizetype boxes = MessageBoxHook::records().size();
    b.server.releaseHeld();
    QVERIFY(b.waitIdle());
    QTest::qWait(0);

    // Nothing of the first account's answer anywhere, no box, nothing ended or logged out.
    QCOMPARE(MessageBoxHook::records().size(), boxes);
    // Every widget text is scanned for Marker, which only the held replies contain.
    for (const QString& text : visibleTexts())
        QVERIFY2(!text.contains(Marker), qPrintable(text));
    // The late answer may not end the program or open any address, such as the top-up's payment
    // link.
    QCOMPARE(b.shell->platform().endProcessCalls, 0);
    QVERIFY(b.shell->platform().openedAddresses.isEmpty());
    const bool second = Interference(interference) == Interference::OtherAccount;
    // Logged in only in the second-account case; a logout row must still be logged out.
    QCOMPARE(b.shell->account().isLoggedIn(), second);
    if (second) {
        // The second account's session must hold exactly what Bench::second gave it, with no
        // sign-in or automatic mode carried over from the first account's answer.
        const Session& s = b.shell->session();
        QCOMPARE(s.userName, QStringLiteral("demo7"));
        QCOMPARE(s.fundsBalance, 3100.0);
        QCOMPARE(s.creditBalance, 140.0);
        QCOMPARE(s.bankCardNumber, QStringLiteral("6222021234567890"));
        QCOMPARE(s.moodText, QStringLiteral("晴"));
        QVERIFY(!s.signedInToday);
        QVERIFY(!s.autoSignIn);
    }
    // The control that started the request is as its rule has it now.
    const QPointer<QWidget>& started = held.constFirst();
    // The started control may have been deleted with its window; only a surviving one is checked.
    if (started)
        QCOMPARE(started->isEnabled(), second ? row.enabledForSecond : row.enabledSignedOut);
    // The windows of the first account are closed.
    QVERIFY(!PayPasswordDialog::current());
    QVERIFY(!b.actions()->autoSignInDialog());
}

// Exchanges that belong to no login: their answers count whatever happens to the account
// meanwhile, and their boxes show in their own window.
namespace {

enum class AccountChange
{
    LogIn, // logged out when the request starts, an account logs in while it is out
    LogOut // logged in when it starts, the account logs out while it is out
};

// An exchange that belongs to no login. start sends its request, and check runs once the reply has
// been let through and events have been processed.
struct FreeCase
{
    QByteArray script;
    QString reply;
    // Starts the request (with nothing held before it is sent).
    std::function<void(Bench&)> start;
    // What its answer did.
    std::function<void(Bench&)> check;
};

// Builds a fixed 114x49 PNG in memory. Encoding the same image again gives the same bytes, so what
// the server sends and what the recovery window keeps can be compared directly.
QByteArray codePicture()
{
    QImage picture(114, 49, QImage::Format_RGB32);
    picture.fill(QColor(30, 97, 31));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The first RecoverPasswordView among the main window's children, or null if there is none.
RecoverPasswordView* recoveryWindow(Bench& b)
{
    const auto open = b.window().findChildren<RecoverPasswordView*>();
    return open.isEmpty() ? nullptr : open.first();
}

QMap<QString, FreeCase> freeCases()
{
    QMap<QString, FreeCase> table;
    table["registration"] = {
        "zhuce.php", QStringLiteral("注册成功"),
        [](Bench& b) {
            auto* view = b.view<RegisterView>();
            b.window().showView(view);
            const QList<QPair<const char*, QString>> boxes{
                {"accountEdit", QStringLiteral("newuser9731")},
                {"passwordEdit", QStringLiteral("abcd1234")},
                {"payPasswordEdit", QStringLiteral("pay123456")},
                {"nameEdit", QStringLiteral("李娜")},
                {"phoneEdit", QStringLiteral("13800138000")},
                {"smsCodeEdit", QStringLiteral("123456")}};
            // Fills each named field of the register form; the names must match the form's object
            // names, or named fails.
            for (const auto& [name, text] : boxes)
                named<QLineEdit>(view, name)->setText(text);
            MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
            named<KitButton>(view, "registerButton")->click();
        },
        [](Bench& b) {
            // The success box is owned by the main window even though the account changed while
            // the request was out.
            QCOMPARE(MessageBoxHook::last().text, QStringLiteral("注册成功,请牢记您的注册信息"));
            QCOMPARE(MessageBoxHook::last().owner.data(), &b.window());
            // The new name waits in the login view; a logged-in account keeps its window.
            QCOMPARE(named<QLineEdit>(b.view<LoginView>(), "accountEdit")->text(),
                     QStringLiteral("newuser9731"));
            // The login view is current exactly when no one is logged in.
            QCOMPARE(b.window().contentPlace().current() == b.view<LoginView>(),
                     !b.shell->account().isLoggedIn());
            // The form's account field no longer holds the registered name.
            QCOMPARE(named<QLineEdit>(b.view<RegisterView>(), "accountEdit")->text(),
                     QStringLiteral("用户名"));
        }};
    table["SMS code"] = {
        "zcyzm.php", QStringLiteral("发送成功"),
        [](Bench& b) {
            auto* view = b.view<RegisterView>();
            b.window().showView(view);
            named<QLineEdit>(view, "phoneEdit")->setText(QStringLiteral("13800138000"));
            named<KitButton>(view, "codeButton")->click();
        },
        [](Bench& b) {
            QCOMPARE(MessageBoxHook::last().text,
                     QStringLiteral("验证码已成功发送至您的手机,请及时查收并在三分钟内使用。"));
            QCOMPARE(MessageBoxHook::last().owner.data(), &b.window());
            // The countdown runs: the service refuses another code for three minutes.
            auto* view = b.view<RegisterView>();
            // The button shows the seconds left, starting at 180.
            QCOMPARE(named<KitButton>(view, "codeButton")->text(), QStringLiteral("180"));
            QVERIFY(!named<KitButton>(view, "codeButton")->isEnabled());
            QVERIFY(view->findChild<QTimer*>(QStringLiteral("countdownTimer"))->isActive());
        }};
    table["recovery"] = {
        "zhmm.php", QStringLiteral("成功"),
        [](Bench& b) {
            // The window fetches its picture first; then only the recovery is held.
            b.server.holdReplies(false);
            RecoverPasswordView* window =
                RecoverPasswordView::open(b.shell->context(), &b.window());
            QVERIFY(b.waitIdle());
            b.server.holdReplies(true);
            named<QLineEdit>(window, "accountEdit")->setText(QStringLiteral("demo2"));
            named<QLineEdit>(window, "phoneEdit")->setText(QStringLiteral("13800138000"));
            named<QLineEdit>(window, "codeEdit")->setText(QStringLiteral("ab9731"));
            MessageBoxHook::setNextAnswer(SystemMessageBox::OkResult);
            named<KitButton>(window, "recoverButton")->click();
        },
        [](Bench& b) {
            // Its box belonged to the recovery window, which then closed.
            QVERIFY(MessageBoxHook::last().system);
            QCOMPARE(MessageBoxHook::last().title, QStringLiteral("找回成功"));
            // The system box is owned by something other than the main window.
            QVERIFY(MessageBoxHook::last().owner.data() != &b.window());
            // QTRY_VERIFY gives the window time to close after its box; it may be deleted or only
            // hidden.
            QTRY_VERIFY(!recoveryWindow(b) || !recoveryWindow(b)->isVisible());
        }};
    // accountFreeReply serves the PNG bytes for this script itself, so the reply text here is
    // empty and not used.
    table["image code"] = {
        "zhyzm.php", QString(),
        [](Bench& b) { RecoverPasswordView::open(b.shell->context(), &b.window()); },
        [](Bench& b) {
            RecoverPasswordView* window = recoveryWindow(b);
            QVERIFY(window);
            QCOMPARE(window->codePictureBytes(), codePicture());
        }};
    return table;
}

} // namespace

void tst_late_replies::accountFreeReply_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<int>("change");
    const QStringList names = freeCases().keys();
    for (const QString& name : names) {
        QTest::addRow("%s, logged in meanwhile", qPrintable(name))
            << name << int(AccountChange::LogIn);
        QTest::addRow("%s, logged out meanwhile", qPrintable(name))
            << name << int(AccountChange::LogOut);
    }
}

void tst_late_replies::accountFreeReply()
{
    QFETCH(QString, exchange);
    QFETCH(int, change);
    const FreeCase row = freeCases().value(exchange);
    Bench b;
    QVERIFY(b.start());
    // For LogIn rows the request starts while logged out.
    if (AccountChange(change) == AccountChange::LogIn)
        b.shell->account().logOut();
    // The picture is served in every row, because opening the recovery window fetches it.
    b.server.setResponse("/zhyzm.php", {200, {}, codePicture()});
    // Skipped for the image row, so the PNG set above is not overwritten by text.
    if (row.script != "zhyzm.php")
        b.answer(row.script, row.reply);
    b.server.holdReplies(true);
    // Boxes from the setup logout are dropped, so check sees only the exchange's own.
    MessageBoxHook::clear();

    row.start(b);
    QTRY_VERIFY(b.server.heldCount() > 0);
    // The last request the server received must be this exchange's script.
    QCOMPARE(b.server.requests().constLast().target(), "/" + row.script);
    if (AccountChange(change) == AccountChange::LogIn)
        b.shell->logInAs(Bench::second());
    else
        b.shell->account().logOut();
    // Holding is switched off before the release, so requests the answer sets off are served at
    // once rather than held.
    b.server.holdReplies(false);
    b.server.releaseHeld();
    QVERIFY(b.waitIdle());
    QTest::qWait(0);

    row.check(b);
    // The account is in the state the change left it; the exchange's answer neither logged in nor
    // logged out.
    QCOMPARE(b.shell->account().isLoggedIn(), AccountChange(change) == AccountChange::LogIn);
}

QTEST_MAIN(tst_late_replies)
#include "tst_late_replies.moc"
