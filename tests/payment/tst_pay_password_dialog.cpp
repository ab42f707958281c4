// The submit handlers of the recharge pages and the pay-password dialog: the checks
// before it opens, what it captures and shows, the order's fields per kind, every reply
// form, and the guards against placing an order twice.
#include "RechargeBench.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/DataPage.h"
#include "recharge/FaceValueTile.h"
#include "recharge/FuelPage.h"
#include "recharge/LandlinePage.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "recharge/TencentPage.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/PlaceholderRule.h"
#include "ui/ServiceNotices.h"
#include "verify/ThreeElementPage.h"
#include "verify/VerificationView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Answered in init, so every number typed into the mobile or data page gets a lookup reply that
// names a carrier.
const QByteArray MobileInfo = "/mobinfo.do";
// openMobileOrder answers this script as "成功#<>#price"; the price shown in the dialog comes from
// that reply.
const QByteArray PriceScript = "/chaxunjinhuojia.php";
// The requests to this script show whether an order was sent, and with which fields.
const QByteArray OrderScript = "/chongzhijiekou.php";
// pay() types this value; it becomes the third order field, after the account name and the login
// password.
const QString PayPassword = QStringLiteral("pay123456");
// What every box of the mobile order of openMobileOrder() adds: which order it answers.
const QString Which = QStringLiteral("\n订单：话费充值 13800138000，支付金额 99.5元");

} // namespace

class PayPasswordDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test function, and each data row, runs on a fresh bench.
    void init();
    void cleanup();

    void dialogLook();
    void preconditions_data();
    void preconditions();
    void creditBoundary_data();
    void creditBoundary();
    void priceReadFromItsStart();
    void orderFields_data();
    void orderFields();
    void replies_data();
    void replies();
    void wrongPayPasswordThenRetry();
    void openOrderUnaffectedByEdits();
    void noSecondOrderWhileOutstanding();
    void acceptedOrderReportedAfterDialogClosed();
    void oneDialogAtATime();
    void requestOwnsItsDialog_data();
    void requestOwnsItsDialog();
    void payPasswordMissing();
    void loggedOutPaysNothing();
    void nothingCapturedWithoutPendingOrder();

private:
    // Page 1 priced for 13800138000 and 100 yuan; returns the dialog its submit opened.
    PayPasswordDialog* openMobileOrder(const QString& price = QStringLiteral("99.5"));
    // Sets the field's text directly and clicks pay without waiting, so a caller decides when to
    // wait for the reply.
    void pay(PayPasswordDialog* dialog, const QString& payPassword = PayPassword);

    std::unique_ptr<RechargeBench> m_bench;
    RechargeView* m_view = nullptr;
};

void PayPasswordDialogTest::init()
{
    m_bench = std::make_unique<RechargeBench>();
    QVERIFY(m_bench->ready());
    m_view = m_bench->view();
    // The lookup answer is set before any page is used, because typing a number starts the lookup
    // at once.
    m_bench->answer(MobileInfo, QStringLiteral("1380013|北京|移动"));
}

void PayPasswordDialogTest::cleanup()
{
    // Any dialog a test left open goes while the window and context it was built on still exist.
    // When no dialog is current, the pointer is null and deleting it does nothing.
    delete PayPasswordDialog::current();
    m_bench.reset();
}

PayPasswordDialog* PayPasswordDialogTest::openMobileOrder(const QString& price)
{
    // The price answer must be in place before the number is typed, since the entry starts the
    // price query. waitIdle then lets both replies arrive before the submit.
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#") + price);
    m_view->selectPage(1);
    named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit")
        ->setText(QStringLiteral("13800138000"));
    // Returns null when the lookups do not finish in time. current() is also null when the submit
    // handler's checks refuse, as in creditBoundary.
    if (!m_bench->waitIdle())
        return nullptr;
    named<KitButton>(named<MobilePage>(m_view, "mobilePage"), "mobileSubmitButton")->click();
    // The click runs the submit handler synchronously, so the dialog, if it opened, is current
    // right away.
    return PayPasswordDialog::current();
}

void PayPasswordDialogTest::pay(PayPasswordDialog* dialog, const QString& payPassword)
{
    // setText replaces the prompt that the unfocused field shows as its text, so the field needs
    // no focus first.
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(payPassword);
    named<KitButton>(dialog, "payButton")->click();
}

void PayPasswordDialogTest::dialogLook()
{
    m_bench->logIn();
    PayPasswordDialog* dialog = openMobileOrder();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("支付密码"));
    QCOMPARE(dialog->size(), QSize(410, 164));
    QVERIFY(dialog->isWindow());
    // The dialog is non-modal and parented to the main window. The window stays usable while it is
    // open, which oneDialogAtATime and requestOwnsItsDialog rely on.
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(&m_bench->shell().window()));
    // Close deletes the dialog, which the QPointer checks further down rely on.
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(named<KitLabel>(dialog, "payAmountLine")->text(), QStringLiteral("99.5元"));
    QCOMPARE(dialog->findChild<KitLabel*>(QStringLiteral("payCaption"))->text(),
             QStringLiteral("支付金额"));
    // Unfocused, the field shows its prompt as real text with Normal echo. The focus steps below
    // show the prompt cleared and the echo switched to Password.
    QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->text(), QStringLiteral("请输入支付密码"));
    QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->size(), QSize(199, 42));
    QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->echoMode(), QLineEdit::Normal);
    QCOMPARE(named<KitButton>(dialog, "payButton")->text(), QStringLiteral("支付"));
    QCOMPARE(named<KitButton>(dialog, "payButton")->size(), QSize(69, 48));
    // The skin is read from the program's folder; without it the dialog still draws.
    QCOMPARE(dialog->hasSkin(),
             QFile::exists(ArtLibrary::skinPath(PayPasswordDialog::skinFileName())));
    QVERIFY(!dialog->grab().isNull());

    // Focused, the field masks what is typed.
    dialog->activateWindow();
    // Focus can only be checked on an active window.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    named<QLineEdit>(dialog, "payPasswordEdit")->setFocus();
    QTRY_VERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->hasFocus());
    QVERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->text().isEmpty());
    QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->echoMode(), QLineEdit::Password);

    // Closing without paying sends nothing.
    QPointer<PayPasswordDialog> guard(dialog);
    dialog->close();
    // Delete-on-close goes through deleteLater, so the guard only becomes null once the event loop
    // runs.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(m_bench->waitIdle());
    QVERIFY(m_bench->requestsTo(OrderScript).isEmpty());
}

void PayPasswordDialogTest::preconditions_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("numberValid");
    QTest::addColumn<bool>("priceKnown");
    QTest::addColumn<bool>("opens");

    // There are two rows per page and two unchecked-number rows, twelve in all. Only pages 1 and 2
    // get such a row, since only the mobile and data states carry a number-valid flag.
    for (int page = 1; page <= 5; ++page) {
        const QByteArray p = "page " + QByteArray::number(page);
        QTest::newRow(p + " ready") << page << true << true << true;
        QTest::newRow(p + " no price") << page << true << false << false;
    }
    QTest::newRow("page 1 number unchecked") << 1 << false << true << false;
    QTest::newRow("page 2 number unchecked") << 2 << false << true << false;
}

void PayPasswordDialogTest::preconditions()
{
    QFETCH(int, page);
    QFETCH(bool, numberValid);
    QFETCH(bool, priceKnown);
    QFETCH(bool, opens);
    m_bench->logIn();
    m_view->selectPage(page);
    // The fuel page gets a card and a phone, so those fields are not what keeps its dialog shut.
    if (page == 4) {
        named<QLineEdit>(named<FuelPage>(m_view, "fuelPage"), "fuelCardEdit")
            ->setText(QStringLiteral("9000000000000001"));
        named<QLineEdit>(named<FuelPage>(m_view, "fuelPage"), "fuelPhoneEdit")
            ->setText(QStringLiteral("13800138000"));
    }
    // The flags are set directly instead of through lookups, so each row isolates one condition.
    // Both number flags are set because page 1 reads the mobile flag and page 2 the data flag.
    m_view->state().mobileNumberValid = numberValid;
    m_view->state().dataNumberValid = numberValid;
    m_view->state().priceKnown(page) = priceKnown;
    namedPart<QLabel>(m_view->page(page), "PriceLine")->setText(QStringLiteral("10元"));
    // The button is forced on, so the click reaches the handler's own checks instead of stopping
    // at a disabled button.
    namedPart<KitButton>(m_view->page(page), "SubmitButton")->setEnabled(true);
    namedPart<KitButton>(m_view->page(page), "SubmitButton")->click();
    QCOMPARE(PayPasswordDialog::current() != nullptr, opens);
    // A refused submit shows no box: the dialog just stays shut.
    QVERIFY(MessageBoxHook::records().isEmpty());
    if (opens)
        QCOMPARE(
            m_view->pendingRechargeKind(),
            (QStringList{"话费充值", "流量充值", "腾讯充值", "油卡充值", "固话充值"}.at(page - 1)));
}

void PayPasswordDialogTest::creditBoundary_data()
{
    QTest::addColumn<double>("credit");
    QTest::addColumn<bool>("opens");
    // A credit 5e-8 below the 99.5 price still opens the dialog; 0.01 below is refused with a
    // warning box.
    QTest::newRow("equal") << 99.5 << true;
    QTest::newRow("within the tolerance") << 99.49999995 << true;
    QTest::newRow("0.01 less") << 99.49 << false;
}

void PayPasswordDialogTest::creditBoundary()
{
    QFETCH(double, credit);
    QFETCH(bool, opens);
    m_bench->logIn(QStringLiteral("个人普通版"), credit);
    PayPasswordDialog* dialog = openMobileOrder(QStringLiteral("99.5"));
    QCOMPARE(dialog != nullptr, opens);
    KitButton* submit =
        named<KitButton>(named<MobilePage>(m_view, "mobilePage"), "mobileSubmitButton");
    // The submit button stays enabled after a refusal as well as after opening.
    QVERIFY(submit->isEnabled());
    if (!opens) {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        const MessageBoxRecord box = MessageBoxHook::last();
        QCOMPARE(box.text, QStringLiteral("信用点账户余额不足"));
        QCOMPARE(box.icon, int(MessageBox::WarningIcon));
        QCOMPARE(box.title, MessageBox::defaultTitle());
        QCOMPARE(box.owner.data(), static_cast<QWidget*>(&m_bench->shell().window()));
        QVERIFY(m_bench->requestsTo(OrderScript).isEmpty());
    } else {
        QVERIFY(MessageBoxHook::records().isEmpty());
    }
}

// The price line holds a range; the handler takes its leading number, 98.5. That number is shown
// as "98.5元" and sent as field 6, which comes after the account, password, pay password, kind,
// target and face value. A credit of exactly 98.5 makes the lower bound affordable. The error
// answer keeps the order from succeeding.
void PayPasswordDialogTest::priceReadFromItsStart()
{
    m_bench->logIn(QStringLiteral("个人专业版"), 98.5);
    m_bench->answer(OrderScript, QStringLiteral("错误#<>#1"));
    LandlinePage* page = named<LandlinePage>(m_view, "landlinePage");
    m_view->selectPage(5);
    named<QLineEdit>(page, "landlineNumberEdit")->setText(QStringLiteral("021-88888888"));
    named<QLabel>(page, "landlinePriceLine")->setText(QStringLiteral("98.50-100.00元"));
    m_view->state().priceKnown(RechargeKinds::LandlinePage) = true;
    named<KitButton>(page, "landlineSubmitButton")->setEnabled(true);
    named<KitButton>(page, "landlineSubmitButton")->click();
    PayPasswordDialog* dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    QCOMPARE(named<KitLabel>(dialog, "payAmountLine")->text(), QStringLiteral("98.5元"));
    QCOMPARE(dialog->order().price, 98.5);
    pay(dialog);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->lastFields(OrderScript).at(6), QStringLiteral("98.5"));
}

void PayPasswordDialogTest::orderFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("fields"); // after account, password and pay password

    // Each list starts with the kind, target, face value and price, followed by the kind's extras.
    // Data adds the carrier from init's lookup reply, fuel adds the company and phone, Tencent
    // adds the product name and code, and landline adds the carrier and the service type.
    QTest::newRow("mobile: 7 fields")
        << QStringLiteral("mobile") << QStringList{"话费充值", "13800138000", "50", "49.5"};
    QTest::newRow("data: 8 fields, the carrier last")
        << QStringLiteral("data") << QStringList{"流量充值", "13800138000", "1", "49.5", "移动"};
    QTest::newRow("fuel: 9 fields")
        << QStringLiteral("fuel") << QStringList{"油卡充值", "1000110000000000001", "1000", "49.5",
                                                 "中国石化", "13900139000"};
    QTest::newRow("Q币") << QStringLiteral("qcoin")
                         << QStringList{"腾讯充值", "10001", "3", "49.5", "Q币充值", "220612"};
    QTest::newRow("黄钻 for three months")
        << QStringLiteral("product")
        << QStringList{"腾讯充值", "10001", "3", "49.5", "QQ黄钻10元直充", "222302"};
    QTest::newRow("broadband with 中国联通")
        << QStringLiteral("landline")
        << QStringList{"固话充值", "021-88888888", "300", "49.5", "联通", "宽带"};
}

void PayPasswordDialogTest::orderFields()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, fields);
    m_bench->logIn();
    // One price answer serves every kind, so each dialog shows 49.5元.
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#49.5"));
    m_bench->answer(OrderScript, QStringLiteral("成功#<>#950.5#<>#0"));
    RechargePage* page = nullptr;
    if (kind == QLatin1String("mobile")) {
        m_view->selectPage(1);
        named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit")
            ->setText(QStringLiteral("13800138000"));
        QVERIFY(m_bench->waitIdle());
        // waitIdle first lets the lookup and price replies land before a face value is chosen.
        QTest::mouseClick(named<MobilePage>(m_view, "mobilePage")->tileOf(QStringLiteral("50")),
                          Qt::LeftButton);
        page = named<MobilePage>(m_view, "mobilePage");
    } else if (kind == QLatin1String("data")) {
        m_view->selectPage(2);
        named<QLineEdit>(named<DataPage>(m_view, "dataPage"), "dataNumberEdit")
            ->setText(QStringLiteral("13800138000"));
        QVERIFY(m_bench->waitIdle());
        QTest::mouseClick(named<DataPage>(m_view, "dataPage")->tileOf(QStringLiteral("1")),
                          Qt::LeftButton);
        page = named<DataPage>(m_view, "dataPage");
    } else if (kind == QLatin1String("fuel")) {
        FuelPage* fuel = named<FuelPage>(m_view, "fuelPage");
        m_view->selectPage(4);
        named<QRadioButton>(fuel, "fuelSinopecButton")->click();
        named<QLineEdit>(fuel, "fuelCardEdit")->setText(QStringLiteral("1000110000000000001"));
        named<QLineEdit>(fuel, "fuelPhoneEdit")->setText(QStringLiteral("13900139000"));
        QTest::mouseClick(fuel->tileOf(QStringLiteral("1000")), Qt::LeftButton);
        page = fuel;
    } else if (kind == QLatin1String("qcoin") || kind == QLatin1String("product")) {
        TencentPage* tencent = named<TencentPage>(m_view, "tencentPage");
        m_view->selectPage(3);
        named<QLineEdit>(tencent, "tencentQqEdit")->setText(QStringLiteral("10001"));
        if (kind == QLatin1String("qcoin")) {
            named<QLineEdit>(tencent, "tencentCountEdit")->setText(QStringLiteral("3"));
        } else {
            named<QCheckBox>(tencent, "tencentProductBox")->click();
            // setCurrentIndex does not emit activated, which only user interaction fires, so the
            // signal is emitted by hand for the page's handler to see the choice.
            named<QComboBox>(tencent, "tencentProductList")->setCurrentIndex(3);
            Q_EMIT named<QComboBox>(tencent, "tencentProductList")->activated(3);
            named<QLineEdit>(tencent, "tencentMonthsEdit")->setText(QStringLiteral("3"));
        }
        // The Tencent page prices on a button press, not on a tile click.
        named<KitButton>(tencent, "tencentQueryPriceButton")->click();
        page = tencent;
    } else {
        LandlinePage* landline = named<LandlinePage>(m_view, "landlinePage");
        m_view->selectPage(5);
        named<QLineEdit>(landline, "landlineNumberEdit")->setText(QStringLiteral("021-88888888"));
        named<QRadioButton>(landline, "landlineBroadbandButton")->click();
        named<QRadioButton>(landline, "landlineUnicomButton")->click();
        QTest::mouseClick(landline->tileOf(QStringLiteral("300")), Qt::LeftButton);
        page = landline;
    }
    // The price reply must arrive before the submit button is enabled.
    QVERIFY(m_bench->waitIdle());
    QVERIFY(namedPart<KitButton>(page, "SubmitButton")->isEnabled());
    namedPart<KitButton>(page, "SubmitButton")->click();
    PayPasswordDialog* dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    QCOMPARE(named<KitLabel>(dialog, "payAmountLine")->text(), QStringLiteral("49.5元"));
    pay(dialog);
    QVERIFY(m_bench->waitIdle());
    const QList<RecordedRequest> orders = m_bench->requestsTo(OrderScript);
    QCOMPARE(orders.size(), 1);
    QCOMPARE(orders.first().requestLine, QByteArray("POST /chongzhijiekou.php HTTP/1.1"));
    // demo2 and pass1234 are the login's default account and password.
    QCOMPARE(RechargeBench::fieldsOf(orders.first()),
             QStringList({"demo2", "pass1234", PayPassword}) + fields);
}

void PayPasswordDialogTest::replies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("cleared");

    const QString sep = QStringLiteral("#<>#");
    const QString plain = MessageBox::defaultTitle();
    const int warning = MessageBox::WarningIcon;
    // Rows: a success with two balances gives an information box titled 成功 and closes the dialog.
    // A success with one balance is shown raw as a warning. An error code is mapped to its text
    // plus the code. "失败" asks for the password again and clears the field. An empty body, served
    // with status 500, gives the network failure text. Any other text is shown as it is. Every box
    // text ends with Which.
    QTest::newRow("success") << "成功" + sep + "900.5" + sep + "12.25"
                             << QStringLiteral("订单提交成功，等待充值") + Which
                             << QStringLiteral("成功") << int(MessageBox::InformationIcon) << true
                             << false;
    QTest::newRow("success without the balances")
        << "成功" + sep + "900.5"
        << "成功" + sep + "900.5" + Which << plain << warning << false << false;
    QTest::newRow("error") << "错误" + sep + "10021"
                           << QStringLiteral("地区维护或无面值，暂不能充值 错误代码：10021") + Which
                           << plain << warning << false << false;
    QTest::newRow("wrong pay password")
        << QStringLiteral("失败") << QStringLiteral("支付密码错误,请重新输入") + Which << plain
        << warning << false << true;
    QTest::newRow("empty") << QString() << ServiceNotices::networkFailureText() + Which << plain
                           << warning << false << false;
    QTest::newRow("other") << QStringLiteral("信用点余额不足")
                           << QStringLiteral("信用点余额不足") + Which << plain << warning << false
                           << false;
}

void PayPasswordDialogTest::replies()
{
    QFETCH(QString, reply);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(bool, closes);
    QFETCH(bool, cleared);
    // A credit of 1000 and a frozen credit of 1 make unchanged balances visible when the order
    // fails.
    m_bench->logIn(QStringLiteral("个人专业版"), 1000);
    m_bench->shell().changeAccount([](Session& s) { s.frozenCredit = 1; });
    // The empty reply is served with HTTP status 500; all the others with 200.
    m_bench->answer(OrderScript, reply, reply.isEmpty() ? 500 : 200);
    QPointer<PayPasswordDialog> dialog = openMobileOrder();
    QVERIFY(dialog);
    // The dialog is activated so the focus check in the cleared case can succeed.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    pay(dialog);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(MessageBoxHook::records().size(), 1);
    const MessageBoxRecord box = MessageBoxHook::last();
    QVERIFY(!box.system);
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.owner.data(), static_cast<QWidget*>(&m_bench->shell().window()));
    if (closes) {
        QTRY_VERIFY(dialog.isNull());
        // The balances are the service's figures, not the old balance minus the price.
        QCOMPARE(m_bench->session().creditBalance, 900.5);
        QCOMPARE(m_bench->session().frozenCredit, 12.25);
        // The page keeps its choice and price, so the order can be placed again.
        QVERIFY(m_view->state().priceKnown(RechargeKinds::MobilePage));
        QVERIFY(named<KitButton>(named<MobilePage>(m_view, "mobilePage"), "mobileSubmitButton")
                    ->isEnabled());
        QCOMPARE(named<QLabel>(named<MobilePage>(m_view, "mobilePage"), "mobilePriceLine")->text(),
                 QStringLiteral("99.5元"));
        return;
    }
    // On every failure the dialog stays open with pay enabled again and the balances untouched.
    QVERIFY(!dialog.isNull() && dialog->isVisible());
    QVERIFY(named<KitButton>(dialog, "payButton")->isEnabled());
    QCOMPARE(m_bench->session().creditBalance, 1000.0);
    QCOMPARE(m_bench->session().frozenCredit, 1.0);
    if (cleared) {
        QVERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->text().isEmpty());
        QTRY_VERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->hasFocus());
    } else {
        QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->text(), PayPassword);
    }
}

// Both attempts send identical fields except the pay password at index 2: the order captured when
// the dialog opened survives a failed attempt.
void PayPasswordDialogTest::wrongPayPasswordThenRetry()
{
    m_bench->logIn();
    m_bench->answer(OrderScript, QStringLiteral("失败"));
    PayPasswordDialog* dialog = openMobileOrder();
    QVERIFY(dialog);
    pay(dialog, QStringLiteral("wrong"));
    QVERIFY(m_bench->waitIdle());
    m_bench->answer(OrderScript, QStringLiteral("成功#<>#900.5#<>#0"));
    pay(dialog, PayPassword);
    QVERIFY(m_bench->waitIdle());
    const QList<RecordedRequest> orders = m_bench->requestsTo(OrderScript);
    QCOMPARE(orders.size(), 2);
    QStringList first = RechargeBench::fieldsOf(orders.at(0));
    QStringList second = RechargeBench::fieldsOf(orders.at(1));
    QCOMPARE(first.at(2), QStringLiteral("wrong"));
    QCOMPARE(second.at(2), PayPassword);
    first.removeAt(2);
    second.removeAt(2);
    QCOMPARE(first, second);
}

// After the dialog opens, the page is moved to another number, the 20 tile and a 19.9 price. The
// order still carries the captured 13800138000, face value 100 and price 99.5.
void PayPasswordDialogTest::openOrderUnaffectedByEdits()
{
    m_bench->logIn();
    m_bench->answer(OrderScript, QStringLiteral("错误#<>#1"));
    PayPasswordDialog* dialog = openMobileOrder(QStringLiteral("99.5"));
    QVERIFY(dialog);
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#19.9"));
    named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit")
        ->setText(QStringLiteral("13900139000"));
    QVERIFY(m_bench->waitIdle());
    QTest::mouseClick(named<MobilePage>(m_view, "mobilePage")->tileOf(QStringLiteral("20")),
                      Qt::LeftButton);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(named<QLabel>(named<MobilePage>(m_view, "mobilePage"), "mobilePriceLine")->text(),
             QStringLiteral("19.9元"));
    pay(dialog);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(
        m_bench->lastFields(OrderScript),
        (QStringList{"demo2", "pass1234", PayPassword, "话费充值", "13800138000", "100", "99.5"}));
}

void PayPasswordDialogTest::noSecondOrderWhileOutstanding()
{
    m_bench->logIn();
    m_bench->answer(OrderScript, QStringLiteral("错误#<>#1"));
    PayPasswordDialog* dialog = openMobileOrder();
    QVERIFY(dialog);
    pay(dialog);
    // Pay is disabled as soon as the order leaves, so the second click does nothing. One request
    // goes out, and the error reply enables the button again.
    QVERIFY(!named<KitButton>(dialog, "payButton")->isEnabled());
    named<KitButton>(dialog, "payButton")->click();
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(OrderScript).size(), 1);
    QVERIFY(named<KitButton>(dialog, "payButton")->isEnabled());
}

void PayPasswordDialogTest::acceptedOrderReportedAfterDialogClosed()
{
    // The user closes the dialog while the order is on its way: the service took the
    // money, so the success is still reported and the balances follow the reply.
    m_bench->logIn();
    // The second figure of the reply becomes the frozen credit, which is checked below.
    m_bench->answer(OrderScript, QStringLiteral("成功#<>#900.5#<>#99.5"));
    PayPasswordDialog* dialog = openMobileOrder();
    QVERIFY(dialog);
    QPointer<PayPasswordDialog> guard(dialog);
    pay(dialog);
    // The close comes right after pay, before the reply can arrive.
    dialog->close();
    QTRY_VERIFY(!guard);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("订单提交成功，等待充值\n订单：话费充值 13800138000，支付金额 99.5元"));
    QCOMPARE(m_bench->session().creditBalance, 900.5);
    QCOMPARE(m_bench->session().frozenCredit, 99.5);
}

// A second submit while the dialog is open reuses that dialog and retargets it to the landline
// order. No second window is created.
void PayPasswordDialogTest::oneDialogAtATime()
{
    m_bench->logIn();
    PayPasswordDialog* dialog = openMobileOrder(QStringLiteral("99.5"));
    QVERIFY(dialog);
    QCOMPARE(dialog->order().kind, QStringLiteral("话费充值"));

    LandlinePage* landline = named<LandlinePage>(m_view, "landlinePage");
    m_view->selectPage(5);
    named<QLineEdit>(landline, "landlineNumberEdit")->setText(QStringLiteral("021-88888888"));
    named<QLabel>(landline, "landlinePriceLine")->setText(QStringLiteral("29.7元"));
    m_view->state().priceKnown(RechargeKinds::LandlinePage) = true;
    named<KitButton>(landline, "landlineSubmitButton")->setEnabled(true);
    named<KitButton>(landline, "landlineSubmitButton")->click();
    QCOMPARE(PayPasswordDialog::current(), dialog);
    QCOMPARE(m_bench->shell().window().findChildren<PayPasswordDialog*>().size(), 1);
    QCOMPARE(dialog->order().kind, QStringLiteral("固话充值"));
    QCOMPARE(dialog->order().target, QStringLiteral("021-88888888"));
    QCOMPARE(named<KitLabel>(dialog, "payAmountLine")->text(), QStringLiteral("29.7元"));
}

void PayPasswordDialogTest::requestOwnsItsDialog_data()
{
    QTest::addColumn<bool>("query");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");
    // Order A is either a recharge order or a paid bank-card check, each with the box text its
    // success reply should give.
    QTest::newRow("recharge order out")
        << false << QStringLiteral("成功#<>#900.5#<>#99.5")
        << QStringLiteral("订单提交成功，等待充值\n订单：话费充值 13800138000，支付金额 99.5元");
    QTest::newRow("paid query out")
        << true << QStringLiteral("一致#<>#998")
        << QStringLiteral("信息查询成功\n订单：银行卡查询 6222020200112233445，支付金额 2元");
}

void PayPasswordDialogTest::requestOwnsItsDialog()
{
    QFETCH(bool, query);
    QFETCH(QString, reply);
    QFETCH(QString, text);
    m_bench->logIn();
    MainWindow& window = m_bench->shell().window();
    // Order B, the landline page, is priced and ready.
    LandlinePage* landline = named<LandlinePage>(m_view, "landlinePage");
    named<QLineEdit>(landline, "landlineNumberEdit")->setText(QStringLiteral("021-88888888"));
    named<QLabel>(landline, "landlinePriceLine")->setText(QStringLiteral("29.7元"));
    m_view->state().priceKnown(RechargeKinds::LandlinePage) = true;
    KitButton* submitB = named<KitButton>(landline, "landlineSubmitButton");
    // B's submit button is put under BusyIndicator's rule; the checks below expect it disabled
    // while A is out and enabled again after.
    BusyIndicator::setRuleEnabled(submitB, true);

    // Order A: a mobile order, or a bank card check.
    QPointer<PayPasswordDialog> dialog;
    QByteArray script;
    if (query) {
        auto* verification = window.view<VerificationView>();
        window.navigateTo(Section::Verification);
        verification->selectPage(VerificationView::BankPage);
        auto* bank = named<ThreeElementPage>(verification, "bankPage");
        named<QLineEdit>(bank, "bankHolderEdit")->setText(QStringLiteral("张三"));
        named<QLineEdit>(bank, "bankCardEdit")->setText(QStringLiteral("6222020200112233445"));
        named<QLineEdit>(bank, "bankIdEdit")->setText(QStringLiteral("110105198506123016"));
        named<KitButton>(bank, "bankQueryButton")->click();
        dialog = PayPasswordDialog::current();
        script = "/bianminchaxun.php";
    } else {
        dialog = openMobileOrder(QStringLiteral("99.5"));
        script = OrderScript;
    }
    QVERIFY(dialog);
    const QString amountA = named<KitLabel>(dialog, "payAmountLine")->text();
    m_bench->answer(script, reply);
    // Held replies keep A outstanding. Counting requests before paying and waiting for one more
    // proves A reached the server.
    m_bench->server().holdReplies(true);
    const qsizetype before = m_bench->server().requestCount();
    pay(dialog);
    QVERIFY(m_bench->server().waitForRequests(before + 1));

    // While A is out, every button that asks for the dialog waits, and asking anyway
    // (a view's handler) leaves A's dialog as it is; a view built meanwhile waits too.
    auto* verification = window.view<VerificationView>();
    auto* bankQuery =
        named<KitButton>(named<ThreeElementPage>(verification, "bankPage"), "bankQueryButton");
    QVERIFY(!submitB->isEnabled());
    QVERIFY(!bankQuery->isEnabled());
    QVERIFY(!named<KitButton>(named<MobilePage>(m_view, "mobilePage"), "mobileSubmitButton")
                 ->isEnabled());
    window.navigateTo(Section::Recharge);
    m_view->selectPage(5);
    // Both a click on the disabled button and a direct call to the handler are tried; neither
    // replaces A's dialog or its amount.
    QTest::mouseClick(submitB, Qt::LeftButton);
    m_view->submitRecharge(5);
    QCOMPARE(PayPasswordDialog::current(), dialog.data());
    QCOMPARE(window.findChildren<PayPasswordDialog*>().size(), 1);
    QCOMPARE(dialog->order().kind,
             query ? QStringLiteral("银行卡查询") : QStringLiteral("话费充值"));
    QCOMPARE(named<KitLabel>(dialog, "payAmountLine")->text(), amountA);
    QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->text(), PayPassword);

    // A's reply closes A's dialog with A's text; B was never sent, and its button is back.
    m_bench->server().holdReplies(false);
    m_bench->server().releaseHeld();
    QVERIFY(m_bench->waitIdle());
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(MessageBoxHook::last().text, text);
    QCOMPARE(m_bench->requestsTo(script).size(), 1);
    // For a bank-card check the order script gets no request at all, so B was never sent.
    QVERIFY(m_bench->requestsTo(OrderScript).size() == (query ? 0 : 1));
    QVERIFY(submitB->isEnabled());
    QVERIFY(bankQuery->isEnabled());
}

void PayPasswordDialogTest::payPasswordMissing()
{
    m_bench->logIn();
    PayPasswordDialog* dialog = openMobileOrder();
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(named<QLineEdit>(dialog, "payPasswordEdit")->text(), QStringLiteral("请输入支付密码"));
    // With the prompt still in the field, pay sends nothing and puts the focus back on the field:
    // the prompt is not taken as a password.
    named<KitButton>(dialog, "payButton")->click();
    QTRY_VERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->hasFocus());
    QVERIFY(m_bench->waitIdle());
    QVERIFY(m_bench->requestsTo(OrderScript).isEmpty());
}

void PayPasswordDialogTest::loggedOutPaysNothing()
{
    m_bench->logIn();
    QPointer<PayPasswordDialog> dialog = openMobileOrder();
    QVERIFY(dialog);
    // The dialog belongs to the account: logging out closes it, and nothing can be paid.
    m_bench->shell().account().logOut();
    // The close is deferred, so QTRY waits for the guard to clear. Neither a box nor a request
    // follows.
    QTRY_VERIFY(!dialog);
    QVERIFY(m_bench->waitIdle());
    QVERIFY(m_bench->requestsTo(OrderScript).isEmpty());
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void PayPasswordDialogTest::nothingCapturedWithoutPendingOrder()
{
    m_bench->logIn();
    m_bench->shell().window().navigateTo(Section::Records);
    // The dialog is opened directly from another section with no pending recharge, so it captures
    // nothing.
    PayPasswordDialog* dialog =
        PayPasswordDialog::open(m_bench->shell().context(), m_bench->shell().window(),
                                *m_bench->shell().window().view<RechargeView>());
    QVERIFY(named<KitLabel>(dialog, "payAmountLine")->text().isEmpty());
    QVERIFY(dialog->order().kind.isEmpty());
    pay(dialog);
    QVERIFY(m_bench->waitIdle());
    // The server's count covers every request of the test, so paying with no captured order makes
    // none.
    QCOMPARE(m_bench->server().requestCount(), 0);
}

// QTEST_MAIN creates the application and runs each test slot between init and cleanup.
QTEST_MAIN(PayPasswordDialogTest)
#include "tst_pay_password_dialog.moc"
