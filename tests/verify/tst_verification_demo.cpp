// End to end against the demo service: a logged-in account runs the free ID lookup and the
// four paid checks; the photo, the verdicts, the result blocks and the enterprise record
// show, and the balance follows the service's charges.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "stores/DemoDatabase.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBoxHook.h"
#include "verify/EnterprisePage.h"
#include "verify/IdCheckPage.h"
#include "verify/ThreeElementPage.h"
#include "verify/VerificationView.h"

#include <QLineEdit>
#include <QtTest>

class VerificationDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allFourChecks();

private:
    // Both helpers return the harness's waitIdle result so callers can wrap them in QVERIFY.
    bool idle(ShellHarness& shell) { return shell.waitIdle(); }
    bool pay(ShellHarness& shell)
    {
        // Returns false when no pay dialog is open, failing the check instead of dereferencing
        // null.
        PayPasswordDialog* dialog = PayPasswordDialog::current();
        if (!dialog)
            return false;
        // Fills the pay password and presses pay on whichever dialog is current, then waits for
        // the reply.
        named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
        named<KitButton>(dialog, "payButton")->click();
        return idle(shell);
    }
};

void VerificationDemoTest::allFourChecks()
{
    DemoServiceRunner service;
    // Everything below needs the demo service, so the test stops here if it failed to start.
    QVERIFY(service.isRunning());
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    shell.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
    shell.logInLocally(QStringLiteral("demo3"), QStringLiteral("企业标准版"));
    // Reads the account's credit from the service database. It is kept in hundredths of the
    // session's balance unit, hence the /100.0 and *100 conversions around it.
    const auto dbCredit = [&] {
        return service.database().account(QStringLiteral("demo3"))->credit;
    };
    // Seed the session balance from the database so later comparisons start equal. For example,
    // 150000 stored gives a session balance of 1500.
    shell.changeAccount([&](Session& s) { s.creditBalance = dbCredit() / 100.0; });
    shell.window().navigateTo(Section::Verification);
    VerificationView* view = shell.window().view<VerificationView>();
    // Clear boxes raised by logging in, so MessageBoxHook::last() below belongs to these checks.
    MessageBoxHook::clear();

    // Free lookup, then the paid ID check.
    IdCheckPage* id = named<IdCheckPage>(view, "idPage");
    named<QLineEdit>(id, "idNameEdit")->setText(QStringLiteral("张明远"));
    named<QLineEdit>(id, "idNumberEdit")->setText(QStringLiteral("110105198506123016"));
    named<KitButton>(id, "freeLookupButton")->click();
    QVERIFY(idle(shell));
    QCOMPARE(named<KitLabel>(id, "idGenderValue")->text(), QStringLiteral("男"));
    // The birth value is compared without a trailing character, as the fixture tests in
    // tst_verification_view also expect.
    QCOMPARE(named<KitLabel>(id, "idBirthValue")->text(), QStringLiteral("1985年06月12"));
    QCOMPARE(named<KitLabel>(id, "idPlaceValue")->text(), QStringLiteral("北京市朝阳区"));
    QVERIFY(named<KitButton>(id, "paidCheckButton")->isEnabled());
    named<KitButton>(id, "paidCheckButton")->click();
    QVERIFY(pay(shell));
    QCOMPARE(named<KitLabel>(id, "idVerdictValue")->text(), QStringLiteral("一致"));
    QVERIFY(!id->showsPlaceholder());
    // After a paid check the session balance must follow the service's charge exactly, compared in
    // hundredths.
    QCOMPARE(qRound64(shell.session().creditBalance * 100), dbCredit());
    // One paid check costs 200 hundredths, the 2元 price shown in the order line.
    QCOMPARE(dbCredit(), 150000 - 200);

    // Phone: a mismatch is not charged and keeps the dialog; the right data is.
    view->selectPage(VerificationView::PhonePage);
    ThreeElementPage* phone = named<ThreeElementPage>(view, "phonePage");
    named<QLineEdit>(phone, "phoneNumberEdit")->setText(QStringLiteral("13912345678"));
    named<QLineEdit>(phone, "phoneNameEdit")->setText(QStringLiteral("李晓燕"));
    named<QLineEdit>(phone, "phoneIdEdit")->setText(QStringLiteral("110105198506123016"));
    named<KitButton>(phone, "phoneQueryButton")->click();
    QVERIFY(pay(shell));
    // A mismatch reply opens the not-charged box and leaves the dialog open, with the database
    // credit unchanged.
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("本次查询不扣费"));
    QVERIFY(PayPasswordDialog::current());
    QCOMPARE(dbCredit(), 150000 - 200);
    named<QLineEdit>(phone, "phoneNameEdit")->setText(QStringLiteral("张明远"));
    named<KitButton>(phone, "phoneQueryButton")
        ->click(); // the dialog recaptures the corrected fields
    QVERIFY(pay(shell));
    // The corrected query succeeds and closes the dialog; the credit drops by a second 200.
    QVERIFY(!PayPasswordDialog::current());
    QVERIFY(
        phone->resultText().endsWith(QStringLiteral("    效验结果：三要素一致(移动 实名登记)")));
    QCOMPARE(dbCredit(), 150000 - 400);

    view->selectPage(VerificationView::BankPage);
    ThreeElementPage* bank = named<ThreeElementPage>(view, "bankPage");
    named<QLineEdit>(bank, "bankHolderEdit")->setText(QStringLiteral("李晓燕"));
    named<QLineEdit>(bank, "bankCardEdit")->setText(QStringLiteral("6217000010002223334"));
    named<QLineEdit>(bank, "bankIdEdit")->setText(QStringLiteral("310104199202184026"));
    named<KitButton>(bank, "bankQueryButton")->click();
    QVERIFY(pay(shell));
    // The result text joins its lines with CRLF and blank lines between them.
    QVERIFY(bank->resultText().contains(QStringLiteral("    持卡人姓名：李晓燕\r\n\r\n")));
    QVERIFY(bank->resultText().endsWith(QStringLiteral("开户行：中国建设银行)")));
    // A success box names the order: its kind, the card number checked and the price.
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("信息查询成功\n订单：银行卡查询 6217000010002223334，支付金额 2元"));

    view->selectPage(VerificationView::EnterpriseLookupPage);
    EnterprisePage* firm = named<EnterprisePage>(view, "enterprisePage");
    named<QLineEdit>(firm, "enterpriseEdit")->setText(QStringLiteral("110105012345678"));
    named<KitButton>(firm, "enterpriseQueryButton")->click();
    QVERIFY(pay(shell));
    const QString record = firm->resultText();
    // Each record key is shown under a label with CRLF line ends. Empty values still appear, as
    // the cancellation date does.
    QVERIFY(record.contains(QStringLiteral("   企业名称：北京远航科技有限公司\r\n\r\n")));
    QVERIFY(record.contains(QStringLiteral("   注销日期：\r\n\r\n")));
    QVERIFY(record.endsWith(QStringLiteral("   发证机关：\r\n")));
    // No quote character from the service's record survives into the displayed text.
    QVERIFY(!record.contains(QLatin1Char('"')));

    // Four paid checks at 200 each, with the rejected phone mismatch not charged.
    QCOMPARE(dbCredit(), 150000 - 800);
    QCOMPARE(qRound64(shell.session().creditBalance * 100), dbCredit());
}

QTEST_MAIN(VerificationDemoTest)
#include "tst_verification_demo.moc"
