// The funds pages in a whole main window: top-up and the QR window, withdrawal and the
// card dialog, credit transfers. Against a loopback server answering from a table, and
// once end to end against the demo service.

#include "DemoServiceRunner.h"
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "funds/BankCardDialog.h"
#include "funds/CreditTransferView.h"
#include "funds/QrCodePicture.h"
#include "funds/QrPayWindow.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "http/RequestLog.h"
#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"
#include "stores/DemoDatabase.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/UserCenterPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <memory>

#ifdef VARDELO_HAVE_ZBAR
#include <zbar.h>
#endif

namespace {

// Field separator for both directions: sent() splits request bodies on it, and the canned replies
// below join their fields with it.
const QString Sep = QStringLiteral("#<>#");

// The confirmation asked for an amount of 88 before the kuaijie and zhifubao methods open a
// browser; topUpReplies types 88 and compares against this text, and it is the one box there that
// is not required to carry the error icon.
QString confirmText()
{
    return QStringLiteral("确定向账户充值 88.00 元吗？");
}

// One main window logged in as demo2 against a loopback server.
struct Bench
{
    // Serves a canned reply per script path and records every request, so tests can count requests
    // and read back their bodies and targets.
    LoopbackHttpFixture server;
    // Stays null when the server fails to start; every test checks it with QVERIFY before touching
    // the window.
    std::unique_ptr<ShellHarness> shell;
    bool active = false; // the window has the keyboard focus

    // Logs in with fixed session figures (funds 500, credit 80, no card), which
    // pagesAndSessionRows reads back as "500.00 元" and "80.00".
    Bench()
    {
        // On a start failure the constructor returns before building the shell, leaving shell null
        // and active false.
        if (!server.start())
            return;
        shell = std::make_unique<ShellHarness>(server.baseUrl());
        Session s;
        s.userName = QStringLiteral("demo2");
        s.loginPassword = QStringLiteral("pass1234");
        s.level = QStringLiteral("个人专业版");
        s.fundsBalance = 500;
        s.creditBalance = 80;
        s.realName = QStringLiteral("李娜");
        shell->logInAs(s);
        shell->window().activateWindow();
        // qWaitForWindowActive returns false on timeout; tests that check the focus widget assert
        // active first, since focusWidget is null in an inactive window.
        active = QTest::qWaitForWindowActive(&shell->window());
        // Drops any boxes recorded while logging in, so each test counts only boxes caused by its
        // own steps.
        MessageBoxHook::clear();
    }

    const Session& session() { return shell->session(); }
    // Edits the logged-in account through the harness; the views follow such changes, as
    // pagesAndSessionRows checks on the card rows and balances.
    void change(const std::function<void(Session&)>& edit) { shell->changeAccount(edit); }
    template <typename T> T* view() { return shell->window().view<T>(); }

    // The reply is GBK-encoded as the service would send it, and the path gets a leading slash:
    // answer("tixian.php", ...) serves "/tixian.php".
    void answer(const QByteArray& script, const QString& reply)
    {
        CannedResponse response;
        response.body = GbkText::encode(reply);
        server.setResponse("/" + script, response);
    }
    // The fields after the tag and before the digest of request n.
    QStringList sent(int n = 0) const
    {
        // Decodes request n's body from GBK and splits it on Sep; mid(1, size - 2) drops the first
        // and the last field. A body of five fields "t", "demo2", "pass1234", "100.00", "d" gives
        // {"demo2", "pass1234", "100.00"}.
        const QStringList all = GbkText::decode(server.requests().at(n).body).split(Sep);
        return all.mid(1, all.size() - 2);
    }
    // The request path, e.g. "/jiakuan.php", compared by tests to see which script a view called.
    QByteArray target(int n = 0) const { return server.requests().at(n).target(); }
};

// Looks the window up by object name among the main window's children; a null result means none is
// open, which tests also use to see that closing it destroyed it.
QrPayWindow* openQrWindow(MainWindow& window)
{
    return window.findChild<QrPayWindow*>(QStringLiteral("QrPayWindow"));
}

// What a phone would read from the picture, or nothing.
QString decodeQr(const QImage& picture)
{
#ifdef VARDELO_HAVE_ZBAR
    using namespace zbar;
    // zbar is fed one byte per pixel, so the picture is first converted to 8-bit grey.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray raw;
    // Rows are copied one by one, width bytes each, leaving out any padding at the end of QImage
    // scan lines, so raw holds exactly width × height bytes as the Y800 format needs.
    for (int y = 0; y < grey.height(); ++y)
        raw.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // All symbologies are switched off and then QR codes alone switched on, so no other barcode
    // type can produce a match.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    // Y800 is zbar's 8-bit greyscale layout, matching the bytes built above.
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, grey.width(), grey.height());
    // No cleanup handler is given: raw stays alive until the function returns, after the image has
    // been destroyed.
    zbar_image_set_data(image, raw.constData(), raw.size(), nullptr);
    QString text;
    // zbar_scan_image returns how many symbols it found; only the first symbol's data is read, as
    // UTF-8.
    if (zbar_scan_image(scanner, image) > 0)
        text = QString::fromUtf8(zbar_symbol_get_data(zbar_image_first_symbol(image)));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return text;
#else
    // Without zbar the result is empty; callers compare decoded text only under the same macro.
    Q_UNUSED(picture);
    return {};
#endif
}

} // namespace

// Each private slot is one test; a slot with a _data partner runs once per row its table adds, and
// QFETCH reads that row's columns by name.
class TestFundsViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesAndSessionRows();
    void topUpAmount_data();
    void topUpAmount();
    void agreementGatesSubmit();
    void topUpReplies_data();
    void topUpReplies();
    void topUpRefusalsOfTheDemoService_data();
    void topUpRefusalsOfTheDemoService();
    void qrPicture_data();
    void qrPicture();
    void withdrawal_data();
    void withdrawal();
    void withdrawalAmountLeftAsMoney_data();
    void withdrawalAmountLeftAsMoney();
    void withdrawalReplies_data();
    void withdrawalReplies();
    void cardLookup_data();
    void cardLookup();
    void bindCard_data();
    void bindCard();
    void transfer_data();
    void transfer();
    void doubleClickSendsOnce();
    void againstDemoService();
};

// Covers page switching, the method choice and how the withdrawal and transfer figures follow the
// session through an account change and a log-out.
void TestFundsViews::pagesAndSessionRows()
{
    Bench b;
    QVERIFY(b.shell);
    auto* topUp = b.view<TopUpView>();
    auto* withdraw = b.view<WithdrawView>();
    auto* transfer = b.view<CreditTransferView>();
    // The withdrawal page is a child of the top-up view, placed 181 px from its left edge.
    QCOMPARE(withdraw->parentWidget(), topUp);
    QCOMPARE(withdraw->pos(), QPoint(181, 0));
    QCOMPARE(topUp->topUpMethod(), QStringLiteral("kuaijie"));
    QVERIFY(named<QRadioButton>(topUp, "method_kuaijie")->isChecked());
    QVERIFY(named<QRadioButton>(topUp, "method_kuaijie")->font().bold());
    QVERIFY(!named<QRadioButton>(topUp, "method_weixin")->font().bold());

    // Pages are visited out of order and end on 1, so each switch is checked both showing and
    // hiding; for each number exactly one of the three pages is visible.
    for (int page : {2, 3, 1}) {
        topUp->selectPage(page);
        QCOMPARE(topUp->page(), page);
        QCOMPARE(transfer->isVisibleTo(topUp), page == 2);
        QCOMPARE(withdraw->isVisibleTo(topUp), page == 3);
        QCOMPARE(named<QWidget>(topUp, "topUpPage")->isVisibleTo(topUp), page == 1);
    }
    // Choosing a method moves the bold face and the blue text colour from the previous radio
    // button to the new one.
    topUp->chooseMethod(QStringLiteral("qq"));
    QCOMPARE(topUp->topUpMethod(), QStringLiteral("qq"));
    QVERIFY(named<QRadioButton>(topUp, "method_qq")->font().bold());
    QCOMPARE(named<QRadioButton>(topUp, "method_qq")->palette().color(QPalette::WindowText),
             QColor(0, 136, 255));
    QVERIFY(!named<QRadioButton>(topUp, "method_kuaijie")->font().bold());

    // demo2 logged in without a card: "------" rows, "添加银行卡"; figures in money format.
    QCOMPARE(named<KitLabel>(withdraw, "cardNumberValue")->text(), QStringLiteral("------"));
    QCOMPARE(named<KitButton>(withdraw, "cardButton")->text(), QStringLiteral("添加银行卡"));
    QCOMPARE(named<KitLabel>(withdraw, "availableValue")->text(), QStringLiteral("500.00 元"));
    QCOMPARE(named<KitLabel>(transfer, "transferInFigure")->text(), QStringLiteral("500.00"));
    QCOMPARE(named<KitLabel>(transfer, "transferOutFigure")->text(), QStringLiteral("80.00"));
    QVERIFY(named<KitButton>(withdraw, "withdrawButton")->isEnabled());

    // An amount is typed before the account change, to check that the change clears the field.
    named<QLineEdit>(withdraw, "withdrawAmountEdit")->setText(QStringLiteral("100"));
    b.change([](Session& s) {
        s.bankCardNumber = QStringLiteral("6222021234567890");
        s.bankName = QStringLiteral("工商银行");
        s.bankCardRemark = QStringLiteral("工资卡");
        // A balance of 1234.5 must show with digit grouping and two decimals, "1,234.50 元".
        s.fundsBalance = 1234.5;
    });
    QCOMPARE(named<KitLabel>(withdraw, "cardHolderValue")->text(), QStringLiteral("李娜"));
    QCOMPARE(named<KitLabel>(withdraw, "cardInfoValue")->text(), QStringLiteral("工商银行 工资卡"));
    QCOMPARE(named<KitButton>(withdraw, "cardButton")->text(), QStringLiteral("修改银行卡"));
    QCOMPARE(named<KitLabel>(withdraw, "availableValue")->text(), QStringLiteral("1,234.50 元"));
    QVERIFY(named<QLineEdit>(withdraw, "withdrawAmountEdit")->text().isEmpty());

    // After log-out the card row reads "-" instead of "------", and the withdrawal, card and
    // transfer buttons are disabled.
    b.shell->account().logOut();
    QCOMPARE(named<KitLabel>(withdraw, "cardNumberValue")->text(), QStringLiteral("-"));
    QVERIFY(!named<KitButton>(withdraw, "withdrawButton")->isEnabled());
    QVERIFY(!named<KitButton>(withdraw, "cardButton")->isEnabled());
    QCOMPARE(named<KitLabel>(transfer, "transferInFigure")->text(), QStringLiteral("0.00"));
    QVERIFY(!named<KitButton>(transfer, "transferInButton")->isEnabled());
}

void TestFundsViews::topUpAmount_data()
{
    QTest::addColumn<QString>("typed");
    // The sent column is both what the field is written back as and the amount field of the
    // request.
    QTest::addColumn<QString>("sent"); // empty: refused before any request

    // Negative amounts are taken by size: "-50" goes out as 50.00.
    QTest::newRow("negative") << "-50"
                              << "50.00";
    // More than two decimals are rounded to two places; this row expects 12.345 to go out as
    // 12.35.
    QTest::newRow("three decimals") << "12.345"
                                    << "12.35";
    // Text, zero, nan and an exponent past the double range are all refused before any request is
    // made.
    QTest::newRow("not a number") << "abc"
                                  << "";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("nan") << "nan"
                         << "";
    QTest::newRow("huge exponent") << "1e999"
                                   << "";
}

void TestFundsViews::topUpAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    Bench b;
    QVERIFY(b.shell);
    // A bare link, which weixin shows as a QR code, so accepted rows can check the window's
    // amount.
    b.answer("jiakuan.php", QStringLiteral("http://127.0.0.1:9/pay/topup?order=1"));
    auto* topUp = b.view<TopUpView>();
    // The agreement box stays unticked here: calling submitTopUp directly goes past the button the
    // box gates, and the accepted rows still send.
    topUp->chooseMethod(QStringLiteral("weixin"));
    named<QLineEdit>(topUp, "topUpAmountEdit")->setText(typed);

    QCoro::waitFor(topUp->submitTopUp());

    if (sent.isEmpty()) {
        // A refused amount is written back as 0.00, with exactly one error box and no request.
        QCOMPARE(named<QLineEdit>(topUp, "topUpAmountEdit")->text(), QStringLiteral("0.00"));
        QCOMPARE(b.server.requestCount(), 0);
        QCOMPARE(MessageBoxHook::records().size(), 1);
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("金额输入有误"));
        QCOMPARE(MessageBoxHook::last().title, QStringLiteral("提示"));
        QCOMPARE(MessageBoxHook::last().icon, int(SystemMessageBox::IconError));
        return;
    }
    QCOMPARE(named<QLineEdit>(topUp, "topUpAmountEdit")->text(), sent);
    QCOMPARE(b.server.requestCount(), 1);
    QCOMPARE(b.target(), QByteArray("/jiakuan.php"));
    // Body fields: user, login password, method, the written-back amount, then "1".
    QCOMPARE(b.sent(), QStringList({"demo2", "pass1234", "weixin", sent, "1"}));
    QrPayWindow* window = openQrWindow(b.shell->window());
    QVERIFY(window);
    QCOMPARE(named<KitLabel>(window, "qrAmount")->text(),
             QStringLiteral("支付金额：") + sent + QStringLiteral("元"));
    window->close();
}

// The agreement checkbox alone decides whether the submit button is enabled, and a disabled button
// sends nothing.
void TestFundsViews::agreementGatesSubmit()
{
    Bench b;
    QVERIFY(b.shell);
    auto* topUp = b.view<TopUpView>();
    b.shell->window().navigateTo(Section::Funds);
    topUp->selectPage(1);
    QVERIFY(!named<KitButton>(topUp, "topUpSubmitButton")->isEnabled());
    // Pressing the disabled button sends nothing.
    named<QLineEdit>(topUp, "topUpAmountEdit")->setText(QStringLiteral("50"));
    // A click on a disabled widget is not delivered, so the request count must stay at zero.
    QTest::mouseClick(named<KitButton>(topUp, "topUpSubmitButton"), Qt::LeftButton);
    QCOMPARE(b.server.requestCount(), 0);
    // The press lands 8 px from the left at mid-height, on the check indicator, so the box toggles
    // as a real click would.
    QTest::mouseClick(named<QCheckBox>(topUp, "topUpAgreement"), Qt::LeftButton, {},
                      QPoint(8, named<QCheckBox>(topUp, "topUpAgreement")->height() / 2));
    QVERIFY(named<QCheckBox>(topUp, "topUpAgreement")->isChecked());
    QVERIFY(named<KitButton>(topUp, "topUpSubmitButton")->isEnabled());
    // A second click unticks the box and the button goes back to disabled.
    QTest::mouseClick(named<QCheckBox>(topUp, "topUpAgreement"), Qt::LeftButton, {},
                      QPoint(8, named<QCheckBox>(topUp, "topUpAgreement")->height() / 2));
    QVERIFY(!named<KitButton>(topUp, "topUpSubmitButton")->isEnabled());
}

void TestFundsViews::topUpReplies_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("answer");      // to the confirmation, when one is asked
    QTest::addColumn<QString>("heading"); // of the QR window; empty: none opens
    QTest::addColumn<int>("boxes");       // message boxes shown
    QTest::addColumn<QString>("message"); // the last of them, if any
    QTest::addColumn<QString>("opened");  // the address opened in the browser

    // A loopback payment link used wherever a reply is meant to be accepted.
    const QString link = QStringLiteral("http://127.0.0.1:9/pay/topup?order=2026121300000001");
    const QString confirm = confirmText();
    const int yes = SystemMessageBox::YesResult;
    // weixin and qq show a bare http or https link as a QR code under the method's heading, with
    // no box and nothing opened.
    QTest::newRow("weixin") << "weixin" << link << 0 << "微信扫码支付" << 0 << ""
                            << "";
    QTest::newRow("qq") << "qq" << link << 0 << "手机QQ扫码支付" << 0 << ""
                        << "";
    QTest::newRow("https link") << "weixin"
                                << "https://pay.example.com/q?o=1" << 0 << "微信扫码支付" << 0 << ""
                                << "";
    // Anything that is no payment link is the service's refusal, never a code to pay with.
    QTest::newRow("weixin, refusal")
        << "weixin"
        << "单笔充值金额不能超过5万元" << 0 << "" << 1 << "单笔充值金额不能超过5万元"
        << "";
    // A link with any other scheme counts as a refusal and is shown verbatim, not encoded.
    QTest::newRow("qq, other scheme") << "qq"
                                      << "weixin://pay?o=1" << 0 << "" << 1 << "weixin://pay?o=1"
                                      << "";
    // For qq a two-field reply is no link either; the whole reply text is shown.
    QTest::newRow("qq, two fields")
        << "qq"
        << "成功" + Sep + link << 0 << "" << 1 << "成功" + Sep + link << "";
    // This reply is not shown as it came but replaced by a fixed maintenance message.
    QTest::newRow("maintenance") << "qq"
                                 << "维护" << 0 << "" << 1
                                 << "该充值渠道正在维护,请使用其他充值方式"
                                 << "";
    // kuaijie and zhifubao expect "成功" and the link as two fields; a confirmation is asked and a
    // yes opens the link in the browser, never a QR window.
    QTest::newRow("kuaijie, yes") << "kuaijie"
                                  << "成功" + Sep + link << yes << "" << 1 << confirm << link;
    // Answering no to the confirmation opens nothing.
    QTest::newRow("zhifubao, no") << "zhifubao"
                                  << "成功" + Sep + link << int(SystemMessageBox::NoResult) << ""
                                  << 1 << confirm << "";
    // After yes, a link that is no web address gets a second box with the unusable-address text
    // and is not opened.
    QTest::newRow("zhifubao, yes, not a web address")
        << "zhifubao"
        << "成功" + Sep + "javascript:alert(1)" << yes << "" << 2
        << ServiceNotices::unusableAddressText() << "";
    QTest::newRow("kuaijie, yes, no host") << "kuaijie"
                                           << "成功" + Sep + "http://" << yes << "" << 2
                                           << ServiceNotices::unusableAddressText() << "";
    // For kuaijie a one-field refusal is shown verbatim, with no confirmation asked.
    QTest::newRow("kuaijie, refusal")
        << "kuaijie"
        << "账户或登录密码有误" << 0 << "" << 1 << "账户或登录密码有误"
        << "";
    // A bare link for kuaijie, and a reply of three fields, lead to no box, no window and no
    // browser.
    QTest::newRow("kuaijie, bare link") << "kuaijie" << link << 0 << "" << 0 << ""
                                        << "";
    QTest::newRow("kuaijie, three items") << "kuaijie"
                                          << "a" + Sep + link + Sep + "c" << 0 << "" << 0 << ""
                                          << "";
    // An empty reply is shown as the network-failure text.
    QTest::newRow("empty") << "weixin"
                           << "" << 0 << "" << 1 << ServiceNotices::networkFailureText() << "";
}

void TestFundsViews::topUpReplies()
{
    QFETCH(QString, method);
    QFETCH(QString, reply);
    QFETCH(int, answer);
    QFETCH(QString, heading);
    QFETCH(int, boxes);
    QFETCH(QString, message);
    QFETCH(QString, opened);

    Bench b;
    QVERIFY(b.shell);
    b.answer("jiakuan.php", reply);
    auto* topUp = b.view<TopUpView>();
    // click() ticks the agreement so the button is enabled before submission and its disabling
    // during the request can be seen.
    named<QCheckBox>(topUp, "topUpAgreement")->click();
    topUp->chooseMethod(method);
    named<QLineEdit>(topUp, "topUpAmountEdit")->setText(QStringLiteral("88"));
    // The next box gets this answer; rows with no question use 0.
    MessageBoxHook::setNextAnswer(answer);

    // QCoro tasks run until their first suspension, so the request is already in flight here; the
    // button must be disabled now and enabled again once the task ends.
    QCoro::Task<> pending = topUp->submitTopUp();
    QVERIFY(!named<KitButton>(topUp, "topUpSubmitButton")->isEnabled());
    QCoro::waitFor(std::move(pending));

    QCOMPARE(b.server.requestCount(), 1);
    QVERIFY(named<KitButton>(topUp, "topUpSubmitButton")->isEnabled());
    QrPayWindow* window = openQrWindow(b.shell->window());
    QCOMPARE(window != nullptr, !heading.isEmpty());
    if (window) {
        QCOMPARE(named<KitLabel>(window, "qrHeading")->text(), heading);
        QCOMPARE(window->geometry(), QRect(0, 0, 902, 641));
        QCOMPARE(named<KitLabel>(window, "qrAmount")->text(), QStringLiteral("支付金额：88.00元"));
        // The window encodes the reply exactly as received.
        QCOMPARE(window->encodedText(), reply);
#ifdef VARDELO_HAVE_ZBAR
        QCOMPARE(decodeQr(named<QLabel>(window, "qrPicture")->grab().toImage()), reply);
#endif
        // QTRY_VERIFY spins the event loop until the closed window is gone from the main window's
        // children.
        QTest::mouseClick(named<KitButton>(window, "qrCloseButton"), Qt::LeftButton);
        QTRY_VERIFY(!openQrWindow(b.shell->window()));
    }
    QCOMPARE(MessageBoxHook::records().size(), boxes);
    if (boxes > 0) {
        const MessageBoxRecord last = MessageBoxHook::last();
        QCOMPARE(last.text, message);
        // The network-failure box has its own title and is not checked for being a system box or
        // for its icon.
        if (message == ServiceNotices::networkFailureText()) {
            QCOMPARE(last.title, QStringLiteral("登录失败"));
        } else {
            QVERIFY(last.system);
            QCOMPARE(last.title, QStringLiteral("提示"));
            // The confirmation is a question, so only the other boxes are required to carry the
            // error icon.
            if (message != confirmText())
                QCOMPARE(last.icon, int(SystemMessageBox::IconError));
        }
    }
    // The browser receives either exactly the expected link or nothing at all.
    QCOMPARE(b.shell->platform().openedAddresses,
             opened.isEmpty() ? QStringList() : QStringList{opened});
}

// The demo service's own refusals of a top-up, for every method: each shows as it came, in
// the platform's box, and nothing else happens (no code, no browser, no question).
void TestFundsViews::topUpRefusalsOfTheDemoService_data()
{
    // password and amount let each row pick which of the two refusals the service gives.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    const QString good = QStringLiteral("pass1234");
    const QString tooMuch = QStringLiteral("单笔充值金额不能超过5万元");
    const QString badLogin = QStringLiteral("账户或登录密码有误");
    // Each of the four methods gets an over-limit amount and a wrong password, eight rows in all.
    for (const char* method : {"weixin", "qq", "kuaijie", "zhifubao"}) {
        QTest::addRow("%s, 60000", method) << method << good << "60000" << tooMuch;
        QTest::addRow("%s, wrong password", method) << method << "wrong99"
                                                    << "100" << badLogin;
    }
}

void TestFundsViews::topUpRefusalsOfTheDemoService()
{
    QFETCH(QString, method);
    QFETCH(QString, password);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);

    // Request logging is switched off for this test, before the demo service starts.
    RequestLog::setEnabled(false);
    DemoServiceRunner demo;
    // If the demo service did not start, the test stops here.
    QVERIFY(demo.isRunning());
    ShellHarness shell(demo.serviceUrl(), demo.fileUrl(), demo.outsideOrigin());
    Session account;
    account.userName = QStringLiteral("demo1");
    account.loginPassword = password;
    account.level = QStringLiteral("个人普通版");
    shell.logInAs(account);
    // Boxes from logging in are dropped so exactly one box, the refusal, is counted.
    MessageBoxHook::clear();

    auto* topUp = shell.window().view<TopUpView>();
    named<QCheckBox>(topUp, "topUpAgreement")->click();
    topUp->chooseMethod(method);
    named<QLineEdit>(topUp, "topUpAmountEdit")->setText(amount);
    // A yes is ready in case a confirmation were asked; the rows expect none, since for kuaijie
    // and zhifubao the question only follows a "成功" reply.
    MessageBoxHook::setNextAnswer(SystemMessageBox::YesResult);
    QCoro::waitFor(topUp->submitTopUp());

    QVERIFY(!openQrWindow(shell.window()));
    QCOMPARE(MessageBoxHook::records().size(), 1);
    const MessageBoxRecord box = MessageBoxHook::last();
    QVERIFY(box.system);
    QCOMPARE(box.text, refusal);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.icon, int(SystemMessageBox::IconError));
    QVERIFY(shell.platform().openedAddresses.isEmpty());
    // The button is enabled again after the refusal, so the user can submit once more.
    QVERIFY(named<KitButton>(topUp, "topUpSubmitButton")->isEnabled());
}

void TestFundsViews::qrPicture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("drawn");

    // The kind of link a top-up reply carries.
    QTest::newRow("payment link") << "http://127.0.0.1:9524/pay/topup?order=2026121300000001"
                                  << true;
    // A link of over 300 characters must still be drawn.
    QTest::newRow("long link") << "https://pay.example.com/qr?" + QString(300, QLatin1Char('a'))
                               << true;
    // Text too long to encode leaves the picture empty and shows the failure text instead.
    QTest::newRow("too long") << QString(3000, QLatin1Char('x')) << false;
}

void TestFundsViews::qrPicture()
{
    QFETCH(QString, text);
    QFETCH(bool, drawn);
    Bench b;
    QVERIFY(b.shell);
    // Opened directly, without a top-up, with method weixin and amount "1.00".
    QrPayWindow* window = QrPayWindow::open(&b.shell->window(), QStringLiteral("weixin"), text,
                                            QStringLiteral("1.00"));
    QCOMPARE(window->hasCode(), drawn);
    // The picture is 218 × 218 inside a 250 × 250 parent; the checks below work in that 218 px
    // space.
    QCOMPARE(named<QLabel>(window, "qrPicture")->size(), QSize(218, 218));
    QCOMPARE(named<QLabel>(window, "qrPicture")->parentWidget()->size(), QSize(250, 250));
    const QImage shown =
        named<QLabel>(window, "qrPicture")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!drawn) {
        QCOMPARE(named<QLabel>(window, "qrPicture")->text(), QStringLiteral("二维码生成失败"));
        window->close();
        return;
    }
    // Module for module what libqrencode gives, every module the same size, with the
    // quiet zone left light.
    const int modules = QrCodePicture::moduleCount(text);
    // The largest whole module size at which the code plus a quiet zone on each side fits in 218
    // px; if there were 25 modules and a quiet zone of 4, 218 / 33 gives 6.
    const int scale = 218 / (modules + 2 * QrCodePicture::QuietModules);
    QVERIFY(scale >= 1);
    // Centres the code: with the numbers above, (218 − 150) / 2 = 34.
    const int offset = (218 - modules * scale) / 2;
    // The margin must hold the whole quiet zone; above, 34 ≥ 24.
    QVERIFY(offset >= QrCodePicture::QuietModules * scale);
    // Along the whole 218 px, the pixel rows and columns just before the first module and just
    // after the last one must be white.
    for (int i = 0; i < 218; ++i) {
        for (const QPoint p :
             {QPoint(i, offset - 1), QPoint(offset - 1, i), QPoint(i, offset + modules * scale),
              QPoint(offset + modules * scale, i)})
            QCOMPARE(shown.pixel(p), qRgb(255, 255, 255));
    }
    // The three finder patterns: dark corners of the grid.
    for (const QPoint corner : {QPoint(0, 0), QPoint(modules - 1, 0), QPoint(0, modules - 1)})
        QCOMPARE(shown.pixel(offset + corner.x() * scale + scale / 2,
                             offset + corner.y() * scale + scale / 2),
                 qRgb(0, 0, 0));
#ifdef VARDELO_HAVE_ZBAR
    // A scanner must read back the very text that was encoded.
    QCOMPARE(decodeQr(shown), text);
#endif
    window->close();
}

void TestFundsViews::withdrawal_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("withdrawing");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("payPassword");
    // An empty message means the checks passed and the request goes out.
    QTest::addColumn<QString>("message"); // empty: the request goes out
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("focus"); // object name of the field given the focus

    const QString card = QStringLiteral("6222021234567890");
    const int warn = MessageBox::WarningIcon;
    // 100 is the smallest amount that goes out.
    QTest::newRow("100") << card << 500.0 << 0.0 << "100"
                         << "pay"
                         << "" << 0 << "";
    // 30000 is the largest amount that goes out.
    QTest::newRow("30,000") << card << 40000.0 << 0.0 << "30000"
                            << "pay"
                            << "" << 0 << "";
    QTest::newRow("99.99") << card << 500.0 << 0.0 << "99.99"
                           << "pay"
                           << "提现金额不能小于100元" << warn << "withdrawAmountEdit";
    QTest::newRow("30,000.01") << card << 40000.0 << 0.0 << "30000.01"
                               << "pay"
                               << "单次提现金额不能大于3万元" << warn << "withdrawAmountEdit";
    // 50 is also under the minimum, yet the balance message is the one shown, so a balance of 20
    // is checked before the minimum.
    QTest::newRow("balance before minimum")
        << card << 20.0 << 0.0 << "50"
        << "pay"
        << "提现金额不能大于账户资金" << warn << "withdrawAmountEdit";
    // Without a card an information box is shown and no field is focused.
    QTest::newRow("no card") << "" << 500.0 << 0.0 << "100"
                             << "pay"
                             << "您尚未绑定提现银行卡,请先进行银行卡绑定"
                             << int(MessageBox::InformationIcon) << "";
    // "0" and an empty field are the bad-amount case, with the error icon rather than the warning
    // icon.
    QTest::newRow("zero") << card << 500.0 << 0.0 << "0"
                          << "pay"
                          << "提现金额填写有误" << int(MessageBox::ErrorIcon)
                          << "withdrawAmountEdit";
    QTest::newRow("empty") << card << 500.0 << 0.0 << ""
                           << "pay"
                           << "提现金额填写有误" << int(MessageBox::ErrorIcon)
                           << "withdrawAmountEdit";
    // Only "0" itself is a bad amount; a zero written back as money meets the minimum.
    QTest::newRow("zero that left the field")
        << card << 500.0 << 0.0 << "0.00"
        << "pay"
        << "提现金额不能小于100元" << warn << "withdrawAmountEdit";
    // "abc" is not refused as a bad amount; with a zero balance it passes the balance check and
    // fails the minimum.
    QTest::newRow("zero, no balance") << card << 0.0 << 0.0 << "abc"
                                      << "pay"
                                      << "提现金额不能小于100元" << warn << "withdrawAmountEdit";
    // A pending withdrawal of 200 blocks a new one before any request, with an information box.
    QTest::newRow("pending") << card << 500.0 << 200.0 << "100"
                             << "pay"
                             << "为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
                                "请等待您账户中上一提现订单处理完成后再次提交"
                             << int(MessageBox::InformationIcon) << "";
    // A missing pay password focuses the pay password field, not the amount field.
    QTest::newRow("no pay password") << card << 500.0 << 0.0 << "100"
                                     << ""
                                     << "请输入支付密码" << warn << "withdrawPayPasswordEdit";
}

void TestFundsViews::withdrawal()
{
    QFETCH(QString, card);
    QFETCH(double, balance);
    QFETCH(double, withdrawing);
    QFETCH(QString, amount);
    QFETCH(QString, payPassword);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, focus);

    Bench b;
    QVERIFY(b.shell);
    // The reply to a request that does go out is a refusal, so accepted rows end on an error box
    // showing it verbatim.
    b.answer("tixian.php", QStringLiteral("余额不足"));
    // The lambda captures by reference the row values fetched above.
    b.change([&](Session& s) {
        s.bankCardNumber = card;
        s.fundsBalance = balance;
        s.withdrawingFunds = withdrawing;
    });
    auto* topUp = b.view<TopUpView>();
    auto* view = b.view<WithdrawView>();
    b.shell->window().navigateTo(Section::Funds);
    topUp->selectPage(3);
    named<QLineEdit>(view, "withdrawAmountEdit")->setText(amount);
    named<QLineEdit>(view, "withdrawPayPasswordEdit")->setText(payPassword);
    QCoro::waitFor(view->withdraw());

    if (message.isEmpty()) {
        QCOMPARE(b.server.requestCount(), 1);
        // Body: user, login password, pay password, then the amount with two decimals, 100 →
        // "100.00", 30000 → "30000.00".
        QCOMPARE(b.sent(), QStringList({"demo2", "pass1234", payPassword,
                                        QString::asprintf("%.2f", amount.toDouble())}));
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("余额不足"));
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::ErrorIcon));
        return;
    }
    QCOMPARE(b.server.requestCount(), 0);
    QCOMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("提示"));
    QCOMPARE(MessageBoxHook::last().icon, icon);
    if (!focus.isEmpty()) {
        // Checking the focus needs an active window, which Bench recorded when it logged in.
        QVERIFY(b.active);
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : QString(),
                 focus);
    }
}

void TestFundsViews::withdrawalAmountLeftAsMoney_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "0.00";
    QTest::newRow("zero") << "0"
                          << "0.00";
    // The field is rewritten as the amount's size in money format, "-150.5" → "150.50".
    QTest::newRow("negative") << "-150.5"
                              << "150.50";
}

void TestFundsViews::withdrawalAmountLeftAsMoney()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Bench b;
    QVERIFY(b.shell);
    // Focus changes only take effect in an active window, so the test needs it.
    QVERIFY(b.active);
    auto* view = b.view<WithdrawView>();
    b.shell->window().navigateTo(Section::Funds);
    b.view<TopUpView>()->selectPage(3);
    named<QLineEdit>(view, "withdrawAmountEdit")->setText(typed);
    // Focus is given and then moved to the pay password field, because the amount is rewritten
    // when its field loses focus.
    named<QLineEdit>(view, "withdrawAmountEdit")->setFocus();
    QTRY_VERIFY(named<QLineEdit>(view, "withdrawAmountEdit")->hasFocus());
    named<QLineEdit>(view, "withdrawPayPasswordEdit")->setFocus();
    // Focus events come through the event loop, so the text is polled until rewritten.
    QTRY_COMPARE(named<QLineEdit>(view, "withdrawAmountEdit")->text(), shown);
}

void TestFundsViews::withdrawalReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("passwordAfter");

    // A success reply has four fields after "成功": new available funds, the amount now withdrawing,
    // and a due time; the session takes 380 and 120 from it.
    QTest::newRow("success") << "成功" + Sep + "380.00" + Sep + "120.00" + Sep +
                                    "2026-12-14 10:00:00"
                             << "提现成功,您的提现资金将在一个工作日被处理"
                             << "操作成功" << 380.0 << "";
    // With one field short the reply is not a success: it is shown verbatim under "提示" and the
    // session and pay password stay as they were.
    QTest::newRow("success short of fields") << "成功" + Sep + "380.00" + Sep + "120.00"
                                             << "成功" + Sep + "380.00" + Sep + "120.00"
                                             << "提示" << 500.0 << "pay";
    // "失败" stands for a wrong pay password: its message is shown and the pay password field is
    // cleared.
    QTest::newRow("pay password") << "失败"
                                  << "支付密码验证错误,请重新填写"
                                  << "提现失败" << 500.0 << "";
    // An empty reply shows the network-failure text and keeps the pay password.
    QTest::newRow("empty") << "" << ServiceNotices::networkFailureText() << "提现失败" << 500.0
                           << "pay";
}

void TestFundsViews::withdrawalReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(double, balance);
    QFETCH(QString, passwordAfter);

    Bench b;
    QVERIFY(b.shell);
    b.answer("tixian.php", reply);
    // A bound card is needed for the request to go out at all.
    b.change([](Session& s) { s.bankCardNumber = QStringLiteral("6222021234567890"); });
    auto* view = b.view<WithdrawView>();
    named<QLineEdit>(view, "withdrawAmountEdit")->setText(QStringLiteral("120"));
    named<QLineEdit>(view, "withdrawPayPasswordEdit")->setText(QStringLiteral("pay"));
    QCoro::waitFor(view->withdraw());

    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().title, title);
    QCOMPARE(b.session().fundsBalance, balance);
    QCOMPARE(named<QLineEdit>(view, "withdrawPayPasswordEdit")->text(), passwordAfter);
    QVERIFY(named<KitButton>(view, "withdrawButton")->isEnabled());
    // Only the success row changes the balance: the session takes the withdrawing amount and due
    // time, the available row shows 380.00 元, and the amount field is cleared.
    if (balance != 500.0) {
        QCOMPARE(b.session().withdrawingFunds, 120.0);
        QCOMPARE(b.session().withdrawalDueTime, QStringLiteral("2026-12-14 10:00:00"));
        QCOMPARE(named<KitLabel>(view, "availableValue")->text(), QStringLiteral("380.00 元"));
        QVERIFY(named<QLineEdit>(view, "withdrawAmountEdit")->text().isEmpty());
    } else {
        // Failed rows leave nothing withdrawing.
        QCOMPARE(b.session().withdrawingFunds, 0.0);
    }
}

void TestFundsViews::cardLookup_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("title");
    // An accepted number locks the number field and the lookup button.
    QTest::addColumn<bool>("accepted"); // number locked, "查询" stays disabled
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("manual"); // bank and remark open for typing
    QTest::addColumn<QString>("bank");

    // "成功" with bank and card type: the number is accepted and the bank filled in, and neither the
    // bank nor the remark opens for typing.
    QTest::newRow("identified") << "成功" + Sep + "工商银行" + Sep + "借记卡"
                                << ""
                                << "" << true << false << false << "工商银行";
    // Fields that are missing read empty: the bank stays, the remark stays empty and locked.
    QTest::newRow("identified, no remark") << "成功" + Sep + "建设银行"
                                           << ""
                                           << "" << true << false << false << "建设银行";
    // No record: the number is still accepted, with a box asking the user to fill in the bank and
    // remark by hand.
    QTest::newRow("no record") << "暂无记录"
                               << "未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息"
                               << "请确认银行卡是否正确" << true << false << true << "";
    // Any other reply is taken like no record, but without a box.
    QTest::newRow("other text") << "稍后再试"
                                << ""
                                << "" << true << false << true << "";
    // The number is cleared and the lookup stays open, so a corrected number can be looked up.
    QTest::newRow("not a card") << "不是正确的的银行卡号"
                                << "不是正确的银行卡号,请确认后重新输入"
                                << "查询失败" << false << true << false << "";
    QTest::newRow("credit card") << "信用卡"
                                 << "不能绑定信用卡等特殊卡种为提现银行卡,请更换为普通储蓄卡"
                                 << "查询失败" << false << true << false << "";
    // An unknown failure keeps the number and leaves the lookup open, with nothing opened for
    // typing.
    QTest::newRow("failed") << "失败"
                            << "未知原因导致查询失败,请退出系统后重试"
                            << "查询失败" << false << false << false << "";
    QTest::newRow("empty") << "" << ServiceNotices::networkFailureText() << "查询失败" << false
                           << false << false << "";
}

void TestFundsViews::cardLookup()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(bool, accepted);
    QFETCH(bool, emptied);
    QFETCH(bool, manual);
    QFETCH(QString, bank);

    Bench b;
    QVERIFY(b.shell);
    b.answer("chaxunkaxinxi.php", reply);
    // The dialog opens modal over the main window, with the bank box disabled until a lookup has
    // run.
    BankCardDialog* dialog = BankCardDialog::open(b.shell->context(), &b.shell->window());
    QCOMPARE(dialog->size(), QSize(367, 467));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加/更新提现银行卡"));
    QVERIFY(dialog->isModal());
    QVERIFY(!named<QComboBox>(dialog, "bankNameBox")->isEnabled());
    // Spaces inside and around the number are removed before sending, as the body below shows.
    named<QLineEdit>(dialog, "cardNumberEdit")->setText(QStringLiteral(" 6222 0212 3456 7890 "));
    QCoro::waitFor(dialog->lookUpCard());

    // Lookup body: user, login password, the number with its spaces removed.
    QCOMPARE(b.sent(), QStringList({"demo2", "pass1234", "6222021234567890"}));
    QCOMPARE(MessageBoxHook::records().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().title, title);
    }
    QCOMPARE(named<QLineEdit>(dialog, "cardNumberEdit")->text().isEmpty(), emptied);
    QCOMPARE(named<QLineEdit>(dialog, "cardNumberEdit")->isEnabled(), !accepted);
    QCOMPARE(named<KitButton>(dialog, "cardLookupButton")->isEnabled(), !accepted);
    QCOMPARE(named<QComboBox>(dialog, "bankNameBox")->isEnabled(), manual);
    QCOMPARE(named<QLineEdit>(dialog, "cardRemarkEdit")->isEnabled(), manual);
    QCOMPARE(named<QComboBox>(dialog, "bankNameBox")->currentText(), bank);
    // One lookup per opening: after an accepted number nothing more is sent.
    QTest::mouseClick(named<KitButton>(dialog, "cardLookupButton"), Qt::LeftButton);
    QCoro::waitFor(dialog->lookUpCard());
    if (accepted)
        QCOMPARE(b.server.requestCount(), 1);
    dialog->close();
}

void TestFundsViews::bindCard_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("bound");

    // OK to the question sends one binding request, which the reply accepts.
    QTest::newRow("bound") << "工资卡" << int(SystemMessageBox::OkResult) << "成功" << 1 << true;
    // Cancelling the question sends nothing and the card stays unbound.
    QTest::newRow("cancelled") << "工资卡" << int(SystemMessageBox::CancelResult) << "成功" << 0
                               << false;
    // An empty remark is refused before the question is asked, with a plain box of icon 0.
    QTest::newRow("no remark") << "" << int(SystemMessageBox::OkResult) << "成功" << 0 << false;
    // Any reply other than "成功" is a refusal, shown under "错误".
    QTest::newRow("refused") << "工资卡" << int(SystemMessageBox::OkResult) << "卡号与姓名不符" << 1
                             << false;
}

void TestFundsViews::bindCard()
{
    QFETCH(QString, remark);
    QFETCH(int, answer);
    QFETCH(QString, reply);
    QFETCH(int, requests);
    QFETCH(bool, bound);

    Bench b;
    QVERIFY(b.shell);
    // "暂无记录" makes the lookup open the bank and remark for typing, so the test can fill them in.
    b.answer("chaxunkaxinxi.php", QStringLiteral("暂无记录"));
    b.answer("bdyhk.php", reply);
    auto* view = b.view<WithdrawView>();
    // The dialog is created as a child of the main window and found by its type.
    view->openCardDialog();
    auto* dialog = b.shell->window().findChild<BankCardDialog*>();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "cardNumberEdit")->setText(QStringLiteral("6200001234567890"));
    QCoro::waitFor(dialog->lookUpCard());
    named<QComboBox>(dialog, "bankNameBox")->setEditText(QStringLiteral("农业银行"));
    named<QLineEdit>(dialog, "cardRemarkEdit")->setText(remark);
    // Lookup boxes are dropped so the first record below is the binding question.
    MessageBoxHook::clear();
    MessageBoxHook::setNextAnswer(answer);
    // Watches the dialog, which destroys itself after a successful binding and stays open
    // otherwise.
    QPointer<BankCardDialog> alive(dialog);
    QCoro::waitFor(dialog->bindCard());

    // One lookup plus the binding requests the row expects.
    QCOMPARE(b.server.requestCount(), 1 + requests);
    if (remark.isEmpty()) {
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("请完整填写提现银行卡信息"));
        QCOMPARE(MessageBoxHook::last().icon, 0);
    } else {
        const MessageBoxRecord question = MessageBoxHook::records().constFirst();
        QCOMPARE(question.title, QStringLiteral("绑卡提示"));
        // The question names the session's real name and splits its two lines with "\r\n".
        QCOMPARE(question.text,
                 QStringLiteral("如果卡号错误或与您的姓名 李娜 不匹配将导致提现失败\r\n"
                                "确认添加该银行卡为您的提现账号吗？"));
    }
    if (requests > 0)
        QCOMPARE(b.sent(1),
                 QStringList({"demo2", "pass1234", "6200001234567890", "农业银行", remark}));
    QCOMPARE(b.session().bankCardNumber, bound ? QStringLiteral("6200001234567890") : QString());
    if (bound) {
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("绑定成功"));
        // Deletion comes through the event loop, so it is polled.
        QTRY_VERIFY(!alive);
        QCOMPARE(named<KitButton>(view, "cardButton")->text(), QStringLiteral("修改银行卡"));
        QCOMPARE(named<KitLabel>(view, "cardNumberValue")->text(),
                 QStringLiteral("6200001234567890"));
        QCOMPARE(named<KitLabel>(view, "cardInfoValue")->text(), QStringLiteral("农业银行 工资卡"));
    } else {
        QVERIFY(alive);
        QCOMPARE(named<KitButton>(view, "cardButton")->text(), QStringLiteral("添加银行卡"));
        if (requests > 0) {
            QCOMPARE(MessageBoxHook::last().text, reply);
            QCOMPARE(MessageBoxHook::last().title, QStringLiteral("错误"));
        }
        // The dialog is still open here and is closed by hand.
        dialog->close();
    }
}

void TestFundsViews::transfer_data()
{
    QTest::addColumn<bool>("toCredit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("funds");
    QTest::addColumn<double>("credit");
    QTest::addColumn<int>("answer");
    // Only the first box is compared; later ones vary with the reply.
    QTest::addColumn<QString>("message"); // first box; empty: none at all
    QTest::addColumn<int>("requests");

    const int yes = MessageBox::Yes;
    // An amount equal to the available funds is allowed, and 50 is the smallest transfer in.
    QTest::newRow("in 50 of 50") << true << "50" << 50.0 << 0.0 << yes
                                 << "确认将余额账户可用资金50.00元,转入至信用点账户吗？" << 1;
    QTest::newRow("in 49.99") << true << "49.99" << 500.0 << 0.0 << yes
                              << "单次转入资金需在50元以上" << 0;
    QTest::newRow("in 60 of 55") << true << "60" << 55.0 << 0.0 << yes
                                 << "转入的资金不能大于账户可用资金" << 0;
    // A negative amount is taken by size and confirmed as 80.00.
    QTest::newRow("in -80") << true << "-80" << 500.0 << 0.0 << yes
                            << "确认将余额账户可用资金80.00元,转入至信用点账户吗？" << 1;
    // Answering no, or closing the box, sends nothing.
    QTest::newRow("in, 否") << true << "80" << 500.0 << 0.0 << int(MessageBox::No)
                            << "确认将余额账户可用资金80.00元,转入至信用点账户吗？" << 0;
    QTest::newRow("in, box closed") << true << "80" << 500.0 << 0.0 << int(MessageBox::Cancelled)
                                    << "确认将余额账户可用资金80.00元,转入至信用点账户吗？" << 0;
    // An empty field or zero is dropped silently: no box and no request.
    QTest::newRow("in empty") << true << "" << 500.0 << 0.0 << yes << "" << 0;
    QTest::newRow("in zero") << true << "0" << 500.0 << 0.0 << yes << "" << 0;
    // Moving out has no such minimum: 0.5 of a credit of 1.0 goes out.
    QTest::newRow("out 0.5") << false << "0.5" << 0.0 << 1.0 << yes
                             << "确认将信用点账户中可用信用点0.50元,转出至账户余额吗？" << 1;
    // 1.01 is over the credit of 1.0 and is refused before any request.
    QTest::newRow("out above the credit")
        << false << "1.01" << 0.0 << 1.0 << yes << "转出的信用点不能大于账户可用信用点" << 0;
}

void TestFundsViews::transfer()
{
    QFETCH(bool, toCredit);
    QFETCH(QString, typed);
    QFETCH(double, funds);
    QFETCH(double, credit);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(int, requests);

    Bench b;
    QVERIFY(b.shell);
    // The success reply is taken as new funds 1.00 and new credit 2.00, which the end of the test
    // reads back.
    b.answer(toCredit ? "zhuanru.php" : "zhuanchu.php", "成功" + Sep + "1.00" + Sep + "2.00");
    b.change([&](Session& s) {
        s.fundsBalance = funds;
        s.creditBalance = credit;
    });
    auto* view = b.view<CreditTransferView>();
    QLineEdit* edit = toCredit ? named<QLineEdit>(view, "transferInEdit")
                               : named<QLineEdit>(view, "transferOutEdit");
    edit->setText(typed);
    MessageBoxHook::setNextAnswer(answer);
    QCoro::waitFor(view->transfer(toCredit));

    // requestCount returns qsizetype, and QCOMPARE needs both sides of one type.
    QCOMPARE(b.server.requestCount(), qsizetype(requests));
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().constFirst().text, message);
    }
    if (requests == 0) {
        // Written back as money first, an empty field included.
        QCOMPARE(edit->text(), QString::asprintf("%.2f", std::fabs(typed.toDouble())));
        QCOMPARE(b.session().fundsBalance, funds);
        return;
    }
    QCOMPARE(b.target(), toCredit ? QByteArray("/zhuanru.php") : QByteArray("/zhuanchu.php"));
    // The last body field is the amount as money, "-80" → "80.00".
    QCOMPARE(b.sent().last(), QString::asprintf("%.2f", std::fabs(typed.toDouble())));
    QCOMPARE(MessageBoxHook::last().title,
             toCredit ? QStringLiteral("转入成功") : QStringLiteral("转出成功"));
    QCOMPARE(b.session().fundsBalance, 1.0);
    QCOMPARE(b.session().creditBalance, 2.0);
    // After success the field is cleared and both figures show the reply's values.
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(named<KitLabel>(view, "transferInFigure")->text(), QStringLiteral("1.00"));
    QCOMPARE(named<KitLabel>(view, "transferOutFigure")->text(), QStringLiteral("2.00"));
}

// Extra clicks while a request is pending must not send a second request, for withdrawal and for
// transfer out.
void TestFundsViews::doubleClickSendsOnce()
{
    Bench b;
    QVERIFY(b.shell);
    b.answer("tixian.php", QStringLiteral("成功") + Sep + "400.00" + Sep + "100.00" + Sep +
                               "2026-12-14 10:00:00");
    b.answer("zhuanchu.php", QStringLiteral("成功") + Sep + "510.00" + Sep + "70.00");
    b.change([](Session& s) { s.bankCardNumber = QStringLiteral("6222021234567890"); });
    b.shell->window().navigateTo(Section::Funds);
    auto* topUp = b.view<TopUpView>();

    topUp->selectPage(3);
    auto* withdraw = b.view<WithdrawView>();
    named<QLineEdit>(withdraw, "withdrawAmountEdit")->setText(QStringLiteral("100"));
    named<QLineEdit>(withdraw, "withdrawPayPasswordEdit")->setText(QStringLiteral("pay"));
    // The double-click and the single click come while the first withdrawal request is pending;
    // only one request goes out.
    QTest::mouseDClick(named<KitButton>(withdraw, "withdrawButton"), Qt::LeftButton);
    QTest::mouseClick(named<KitButton>(withdraw, "withdrawButton"), Qt::LeftButton);
    // The button comes back enabled once the withdrawal task ends, so waiting for it waits out the
    // request.
    QTRY_VERIFY(named<KitButton>(withdraw, "withdrawButton")->isEnabled());
    QCOMPARE(b.server.requestCount(), 1);

    topUp->selectPage(2);
    auto* transfer = b.view<CreditTransferView>();
    named<QLineEdit>(transfer, "transferOutEdit")->setText(QStringLiteral("10"));
    // Yes is answered to the transfer confirmation so the request goes out.
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    QTest::mouseClick(named<KitButton>(transfer, "transferOutButton"), Qt::LeftButton);
    // The button is disabled right after the first click, while the request is pending.
    QVERIFY(!named<KitButton>(transfer, "transferOutButton")->isEnabled());
    QTest::mouseClick(named<KitButton>(transfer, "transferOutButton"), Qt::LeftButton);
    QTRY_VERIFY(named<KitButton>(transfer, "transferOutButton")->isEnabled());
    // One request for each action: the withdrawal and the transfer.
    QCOMPARE(b.server.requestCount(), 2);
}

void TestFundsViews::againstDemoService()
{
    RequestLog::setEnabled(false);
    DemoServiceRunner demo;
    QVERIFY(demo.isRunning());
    QSqlQuery cash(demo.database().connection());
    // The demo database holds amounts in hundredths, so 12000 is the 120.00 checked after the
    // refresh.
    QVERIFY(cash.exec(QStringLiteral("UPDATE accounts SET funds = 12000 WHERE name = 'demo1'")));
    ShellHarness shell(demo.serviceUrl(), demo.fileUrl(), demo.outsideOrigin());
    MainWindow& window = shell.window();
    // demo1: cash 120.00, credit 5.00, no card; logged in through the refresh exchange.
    shell.logInLocally(QStringLiteral("demo1"), QStringLiteral("个人普通版"));
    shell.changeAccount([](Session& s) { s.realName = QStringLiteral("王小明"); });
    QCoro::waitFor(window.view<UserCenterPanel>()->refresh());
    QCOMPARE(shell.session().fundsBalance, 120.0);
    MessageBoxHook::clear();

    // Top-up by WeChat: the QR code carries the payment page; paying there credits 100.
    auto* topUp = window.view<TopUpView>();
    named<QCheckBox>(topUp, "topUpAgreement")->click();
    topUp->chooseMethod(QStringLiteral("weixin"));
    named<QLineEdit>(topUp, "topUpAmountEdit")->setText(QStringLiteral("100"));
    QCoro::waitFor(topUp->submitTopUp());
    QrPayWindow* qr = openQrWindow(window);
    QVERIFY(qr);
#ifdef VARDELO_HAVE_ZBAR
    // With zbar the link is what a scanner reads from the picture; otherwise the window's encoded
    // text.
    const QString link = decodeQr(named<QLabel>(qr, "qrPicture")->grab().toImage());
#else
    const QString link = qr->encodedText();
#endif
    // The link must point at the pay page on the service's outside origin, with an order number.
    QVERIFY2(link.startsWith(demo.outsideOrigin() + QStringLiteral("/pay/topup?order=")),
             qPrintable(link));
    qr->close();
    const DemoDatabase& db = demo.database();
    {
        // The link is fetched as a phone would open it; the page must show the amount 100.00.
        HttpTransport transport;
        const HttpResult page = QCoro::waitFor(transport.request(link, QStringLiteral("GET")));
        QVERIFY(page.body.contains("100.00"));
        // section('=', 1) keeps everything after the first '=', which is the order number; posting
        // it pays the order.
        const HttpResult paid = QCoro::waitFor(transport.request(
            demo.outsideOrigin() + QStringLiteral("/pay/topup"), QStringLiteral("POST"), {}, {},
            QStringLiteral("order=") + link.section(QLatin1Char('='), 1)));
        QCOMPARE(paid.status, 200);
    }
    QCoro::waitFor(window.view<UserCenterPanel>()->refresh());
    // 120.00 plus the 100.00 top-up.
    const double afterTopUp = 220.0;
    QCOMPARE(shell.session().fundsBalance, afterTopUp);

    // Bind a card through the lookup.
    auto* withdraw = window.view<WithdrawView>();
    withdraw->openCardDialog();
    auto* dialog = window.findChild<BankCardDialog*>();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "cardNumberEdit")->setText(QStringLiteral("6228481234567890"));
    QCoro::waitFor(dialog->lookUpCard());
    // The demo service identifies this number's bank in the lookup.
    QCOMPARE(named<QComboBox>(dialog, "bankNameBox")->currentText(), QStringLiteral("农业银行"));
    // OK to the binding question; the card is then stored in the database and shown in the
    // withdrawal page.
    MessageBoxHook::setNextAnswer(SystemMessageBox::OkResult);
    QCoro::waitFor(dialog->bindCard());
    QCOMPARE(db.account(QStringLiteral("demo1"))->bankCard, QStringLiteral("6228481234567890"));
    QCOMPARE(named<KitLabel>(withdraw, "cardNumberValue")->text(),
             QStringLiteral("6228481234567890"));

    // Withdraw 100 with the pay password, then move 50 in and 10.5 out.
    named<QLineEdit>(withdraw, "withdrawAmountEdit")->setText(QStringLiteral("100"));
    named<QLineEdit>(withdraw, "withdrawPayPasswordEdit")->setText(QStringLiteral("pay123456"));
    // A withdrawal of 100 leaves 10000 hundredths withdrawing, checked below.
    QCoro::waitFor(withdraw->withdraw());
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("操作成功"));
    auto* transfer = window.view<CreditTransferView>();
    named<QLineEdit>(transfer, "transferInEdit")->setText(QStringLiteral("50"));
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    // 50 moves in, then 10.5 moves out, each after a yes to its confirmation.
    QCoro::waitFor(transfer->transfer(true));
    named<QLineEdit>(transfer, "transferOutEdit")->setText(QStringLiteral("10.5"));
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    QCoro::waitFor(transfer->transfer(false));
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("转出成功"));

    const AccountRecord stored = *db.account(QStringLiteral("demo1"));
    // 220 − 100 − 50 + 10.5 = 80.5, stored as 8050 hundredths.
    QCOMPARE(stored.funds, qint64(std::llround((afterTopUp - 100 - 50 + 10.5) * 100)));
    // Credit 5.00 plus 50 in minus 10.5 out: 500 + 5000 − 1050 = 4450, shown as "44.50".
    QCOMPARE(stored.credit, qint64(500 + 5000 - 1050));
    QCOMPARE(stored.withdrawing, qint64(10000));
    QCOMPARE(named<KitLabel>(transfer, "transferInFigure")->text(),
             QString::asprintf("%.2f", stored.funds / 100.0));
    QCOMPARE(named<KitLabel>(transfer, "transferOutFigure")->text(), QStringLiteral("44.50"));
    QCOMPARE(named<KitLabel>(withdraw, "availableValue")->text(),
             QString::asprintf("%.2f 元", stored.funds / 100.0));
}

// QTEST_MAIN provides main for the test class; the moc include below is needed for Q_OBJECT in a
// .cpp file.
QTEST_MAIN(TestFundsViews)
#include "tst_funds_views.moc"
