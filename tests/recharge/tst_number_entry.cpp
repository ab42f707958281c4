// Number entry on the recharge pages: the carrier lookup of the mobile numbers, the QQ
// nickname lookup, the QQ field's focus rule and the fuel card checks.
#include "RechargeBench.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/DataPage.h"
#include "recharge/FuelPage.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeView.h"
#include "recharge/TencentPage.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// These are paths without a query, since requestsTo compares only the part before "?".
const QByteArray MobileInfo = "/mobinfo.do";
const QByteArray Portrait = "/fcg-bin/cgi_get_portrait.fcg";
const QByteArray PriceScript = "/chaxunjinhuojia.php";

} // namespace

// Tests number entry on the recharge pages against scripted replies from the loopback fixture. It
// covers the carrier lookup that fires at eleven typed characters and the price lookup that
// follows. It covers the nickname lookup and its focus rule. It covers the fuel card and phone
// checks made before the pay password dialog opens.
class NumberEntryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typingLooksUpOnceAtEleven();
    void deletingForgetsTheNumber();
    void blanks_data();
    void blanks();
    void unknownNumbers_data();
    void unknownNumbers();
    void dataCarrier();
    void staleCarrierReplyIgnored();
    void nickname_data();
    void nickname();
    void nicknameNeedsNumber();
    void staleNicknameIgnored();
    void qqFocusRule();
    void fuelCardCheck_data();
    void fuelCardCheck();

private:
    std::unique_ptr<RechargeBench> m_bench;
    RechargeView* m_view = nullptr;
};

void NumberEntryTest::init()
{
    m_bench = std::make_unique<RechargeBench>();
    QVERIFY(m_bench->ready());
    m_view = m_bench->view();
    // The default carrier reply has three "|" fields, and the default price reply ends in "99.5".
    // Tests that need another answer replace these after logging in.
    m_bench->answer(MobileInfo, QStringLiteral("1380013|北京|移动"));
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#99.5"));
}

void NumberEntryTest::cleanup()
{
    // The fuel card rows can leave a pay password dialog open. It is deleted before the bench, so
    // it does not outlive the window.
    delete PayPasswordDialog::current();
    m_bench.reset();
}

void NumberEntryTest::typingLooksUpOnceAtEleven()
{
    m_bench->logIn();
    MobilePage* page = named<MobilePage>(m_view, "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setFocus();
    QTRY_VERIFY(named<QLineEdit>(page, "mobileNumberEdit")->hasFocus());
    QTest::keyClicks(named<QLineEdit>(page, "mobileNumberEdit"), QStringLiteral("1380013800"));
    QVERIFY(m_bench->waitIdle());
    // Ten characters send nothing. Only the eleventh character starts the lookup.
    QCOMPARE(m_bench->server().requestCount(), 0);
    QTest::keyClicks(named<QLineEdit>(page, "mobileNumberEdit"), QStringLiteral("0"));
    QVERIFY(m_bench->waitIdle());
    const QList<RecordedRequest> lookups = m_bench->requestsTo(MobileInfo);
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.first().target(), QByteArray("/mobinfo.do?mobilenum=13800138000"));
    QCOMPARE(lookups.first().method(), QByteArray("GET"));
    QVERIFY(lookups.first().body.isEmpty());
    // The carrier line is made from the second and third reply fields, with "运营商" added.
    // "1380013|北京|移动" gives "北京 移动运营商".
    QCOMPARE(named<KitLabel>(page, "mobileCarrierLine")->text(), QStringLiteral("北京 移动运营商"));
    QVERIFY(m_view->state().mobileNumberValid);
    // The price of the current face value follows, with the number as typed.
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "话费", "13800138000", "100"}));
    // The price line shows the last field of the price reply with "元" added, and a known price
    // together with a valid number enables submit.
    QCOMPARE(named<QLabel>(page, "mobilePriceLine")->text(), QStringLiteral("99.5元"));
    QVERIFY(m_view->state().priceKnown(RechargeKinds::MobilePage));
    QVERIFY(named<KitButton>(page, "mobileSubmitButton")->isEnabled());
}

void NumberEntryTest::deletingForgetsTheNumber()
{
    m_bench->logIn();
    MobilePage* page = named<MobilePage>(m_view, "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setText(QStringLiteral("13800138000"));
    QVERIFY(m_bench->waitIdle());
    QVERIFY(named<KitButton>(page, "mobileSubmitButton")->isEnabled());
    named<QLineEdit>(page, "mobileNumberEdit")->setFocus();
    QTRY_VERIFY(named<QLineEdit>(page, "mobileNumberEdit")->hasFocus());
    // Moves the cursor to the end without selecting, so the backspace removes only the last digit
    // and leaves ten characters.
    named<QLineEdit>(page, "mobileNumberEdit")->end(false);
    QTest::keyClick(named<QLineEdit>(page, "mobileNumberEdit"), Qt::Key_Backspace);
    QVERIFY(named<KitLabel>(page, "mobileCarrierLine")->text().isEmpty());
    QVERIFY(!m_view->state().mobileNumberValid &&
            !m_view->state().priceKnown(RechargeKinds::MobilePage));
    QVERIFY(!named<KitButton>(page, "mobileSubmitButton")->isEnabled());
    // The old price text stays on screen even though the price no longer counts as known.
    QCOMPARE(named<QLabel>(page, "mobilePriceLine")->text(), QStringLiteral("99.5元"));
    // Another eleven-character text is looked up again.
    QTest::keyClick(named<QLineEdit>(page, "mobileNumberEdit"), Qt::Key_1);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(MobileInfo).size(), 2);
    QCOMPARE(m_bench->requestsTo(MobileInfo).last().target(),
             QByteArray("/mobinfo.do?mobilenum=13800138001"));
}

void NumberEntryTest::blanks_data()
{
    // The lookup fires on the length of the typed text, counting blanks, while the query carries
    // the text with the blanks removed and percent-encoded. For example, "138 0013800" has 11
    // characters and is sent as "1380013800", while "138 0013 8000" has 13 characters and sends
    // nothing.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("target"); // empty: no lookup

    QTest::newRow("groups of 13 characters") << QStringLiteral("138 0013 8000") << QByteArray();
    QTest::newRow("eleven with a blank")
        << QStringLiteral("138 0013800") << QByteArray("/mobinfo.do?mobilenum=1380013800");
    QTest::newRow("not digits, encoded")
        << QStringLiteral("1380013800&") << QByteArray("/mobinfo.do?mobilenum=1380013800%26");
}

void NumberEntryTest::blanks()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, target);
    m_bench->logIn();
    named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit")->setText(typed);
    QVERIFY(m_bench->waitIdle());
    const QList<RecordedRequest> lookups = m_bench->requestsTo(MobileInfo);
    if (target.isEmpty()) {
        QVERIFY(lookups.isEmpty());
        return;
    }
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.first().target(), target);
    // The price lookup sends the number as typed.
    QCOMPARE(m_bench->lastFields(PriceScript).at(3), typed);
}

// Any reply that does not have exactly three "|" fields, and any status other than 200, counts as
// an unknown number.
void NumberEntryTest::unknownNumbers_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("status");
    QTest::newRow("not supported") << QStringLiteral("暂时不支持此类号码") << 200;
    QTest::newRow("empty") << QString() << 200;
    QTest::newRow("not found") << QStringLiteral("1380013|北京|移动") << 404;
    QTest::newRow("two fields") << QStringLiteral("1380013|北京") << 200;
    QTest::newRow("four fields") << QStringLiteral("1380013|北京|移动|x") << 200;
}

void NumberEntryTest::unknownNumbers()
{
    QFETCH(QString, reply);
    QFETCH(int, status);
    m_bench->logIn();
    m_bench->answer(MobileInfo, reply, status);
    // The same rule is checked on the mobile page and on the data page through their common
    // MobileNumberPage base.
    for (int number = 1; number <= 2; ++number) {
        MobileNumberPage* page =
            number == 1 ? static_cast<MobileNumberPage*>(named<MobilePage>(m_view, "mobilePage"))
                        : static_cast<MobileNumberPage*>(named<DataPage>(m_view, "dataPage"));
        // Submit is enabled first, so the check below shows the failed lookup disabling it.
        namedPart<KitButton>(page, "SubmitButton")->setEnabled(true);
        namedPart<QLineEdit>(page, "NumberEdit")->setText(QStringLiteral("13800138000"));
        QVERIFY(m_bench->waitIdle());
        QCOMPARE(namedPart<KitLabel>(page, "CarrierLine")->text(), QStringLiteral("号码有误"));
        QVERIFY(!namedPart<KitButton>(page, "SubmitButton")->isEnabled());
    }
    QVERIFY(!m_view->state().mobileNumberValid && !m_view->state().dataNumberValid);
    QVERIFY(m_view->state().dataCarrier.isEmpty());
    // An unknown number starts no price lookup and shows no message box. Only the carrier line
    // reports it.
    QVERIFY(m_bench->requestsTo(PriceScript).isEmpty());
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void NumberEntryTest::dataCarrier()
{
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("无面值"));
    DataPage* page = named<DataPage>(m_view, "dataPage");
    named<QLineEdit>(page, "dataNumberEdit")->setText(QStringLiteral("13800138000"));
    QVERIFY(m_bench->waitIdle());
    // The data page keeps the carrier from the reply, and its price request sends that carrier in
    // field 3 instead of the number.
    QCOMPARE(m_view->state().dataCarrier, QStringLiteral("移动"));
    QVERIFY(m_view->state().dataNumberValid);
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "流量", "移动", "100"}));
    // The price reply "无面值" is not a price, so submit stays disabled.
    QVERIFY(!named<KitButton>(page, "dataSubmitButton")->isEnabled());

    // A new lookup forgets the price even for the same carrier.
    m_bench->answer(PriceScript, QStringLiteral("其他答复"));
    // The price is marked known by hand, so the next check shows that the new lookup clears it.
    m_view->state().priceKnown(RechargeKinds::DataPage) = true;
    named<QLineEdit>(page, "dataNumberEdit")->setText(QStringLiteral("13800138001"));
    QVERIFY(m_bench->waitIdle());
    QVERIFY(!m_view->state().priceKnown(RechargeKinds::DataPage));
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 2);
}

void NumberEntryTest::staleCarrierReplyIgnored()
{
    m_bench->logIn();
    MobilePage* page = named<MobilePage>(m_view, "mobilePage");
    named<QLineEdit>(page, "mobileNumberEdit")->setText(QStringLiteral("13800138000"));
    // The field changes before the answer has been read.
    named<QLineEdit>(page, "mobileNumberEdit")->setText(QStringLiteral("1380013800"));
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(MobileInfo).size(), 1);
    QVERIFY(named<KitLabel>(page, "mobileCarrierLine")->text().isEmpty());
    QVERIFY(!m_view->state().mobileNumberValid);
    QVERIFY(!named<KitButton>(page, "mobileSubmitButton")->isEnabled());
    QVERIFY(m_bench->requestsTo(PriceScript).isEmpty());
}

void NumberEntryTest::nickname_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("nickname"); // empty: "未找到该QQ的昵称"

    // The nickname is the third element of the array stored under the number's key. Replies
    // without the key, cut short, or empty give an empty line and a warning box.
    QTest::newRow("found")
        << QStringLiteral("portraitCallBack({\"10001\":[\"http://q/1/10001/40\",0,\"小马哥\",0]})")
        << QStringLiteral("小马哥");
    QTest::newRow("no key") << QStringLiteral("portraitCallBack({})") << QString();
    QTest::newRow("key without end")
        << QStringLiteral("portraitCallBack({\"1\":[,\"abc") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void NumberEntryTest::nickname()
{
    QFETCH(QString, reply);
    QFETCH(QString, nickname);
    // Logged out works as well.
    m_bench->showRecharge();
    m_bench->answer(Portrait, reply);
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    // Page 3 is the page holding the QQ field. The click clears the old nickname and disables the
    // button until the reply has been handled.
    m_view->selectPage(3);
    named<KitLabel>(page, "tencentNicknameLine")->setText(QStringLiteral("旧昵称"));
    named<QLineEdit>(page, "tencentQqEdit")->setText(QStringLiteral("10001"));
    named<KitButton>(page, "tencentNicknameButton")->click();
    QVERIFY(named<KitLabel>(page, "tencentNicknameLine")->text().isEmpty());
    QVERIFY(!named<KitButton>(page, "tencentNicknameButton")->isEnabled());
    QVERIFY(m_bench->waitIdle());
    QVERIFY(named<KitButton>(page, "tencentNicknameButton")->isEnabled());
    const QList<RecordedRequest> requests = m_bench->requestsTo(Portrait);
    QCOMPARE(requests.size(), 1);
    // The lookup is a GET that carries the number as "uins".
    QCOMPARE(requests.first().target(), QByteArray("/fcg-bin/cgi_get_portrait.fcg?uins=10001"));
    QCOMPARE(requests.first().method(), QByteArray("GET"));
    QCOMPARE(named<KitLabel>(page, "tencentNicknameLine")->text(), nickname);
    if (nickname.isEmpty()) {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("未找到该QQ的昵称"));
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
        QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
    } else {
        QVERIFY(MessageBoxHook::records().isEmpty());
    }
}

void NumberEntryTest::nicknameNeedsNumber()
{
    m_bench->logIn();
    m_view->selectPage(3);
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    // With the QQ field empty, the click only moves the focus to the field and sends no request.
    named<KitButton>(page, "tencentNicknameButton")->click();
    QTRY_VERIFY(named<QLineEdit>(page, "tencentQqEdit")->hasFocus());
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->server().requestCount(), 0);
}

void NumberEntryTest::staleNicknameIgnored()
{
    m_bench->logIn();
    m_bench->answer(Portrait, QStringLiteral("portraitCallBack({})"));
    m_view->selectPage(3);
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    named<QLineEdit>(page, "tencentQqEdit")->setText(QStringLiteral("10001"));
    named<KitButton>(page, "tencentNicknameButton")->click();
    // The number changes after the click, so the reply, which would otherwise raise the warning
    // box, is ignored.
    named<QLineEdit>(page, "tencentQqEdit")->setText(QStringLiteral("10002"));
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(Portrait).size(), 1);
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void NumberEntryTest::qqFocusRule()
{
    m_bench->logIn();
    m_view->selectPage(3);
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    QLineEdit* qq = named<QLineEdit>(page, "tencentQqEdit");
    named<KitLabel>(page, "tencentNicknameLine")->setText(QStringLiteral("小马哥"));
    qq->setFocus();
    QTRY_VERIFY(qq->hasFocus());
    // When the field gains focus it is empty.
    QVERIFY(qq->text().isEmpty());
    // Losing the focus while empty clears the nickname line too.
    named<QLineEdit>(page, "tencentCountEdit")->setFocus();
    QTRY_VERIFY(!qq->hasFocus());
    // On losing the focus while empty, the field is filled with the prompt "请输入腾讯QQ号码" as real
    // text.
    QCOMPARE(qq->text(), QStringLiteral("请输入腾讯QQ号码"));
    QVERIFY(named<KitLabel>(page, "tencentNicknameLine")->text().isEmpty());

    named<KitLabel>(page, "tencentNicknameLine")->setText(QStringLiteral("小马哥"));
    qq->setFocus();
    QTRY_VERIFY(qq->hasFocus());
    QTest::keyClicks(qq, QStringLiteral("10001"));
    named<QLineEdit>(page, "tencentCountEdit")->setFocus();
    QTRY_VERIFY(!qq->hasFocus());
    // Leaving the field with a number in it keeps the nickname line as it was.
    QCOMPARE(named<KitLabel>(page, "tencentNicknameLine")->text(), QStringLiteral("小马哥"));
}

// A card or phone left unset keeps its prompt text. That row moves the focus to the field and
// shows no box. A wrong card or a ten-digit phone gives the error box and focuses the faulty
// field. Only rows that pass every check open the pay password dialog.
void NumberEntryTest::fuelCardCheck_data()
{
    QTest::addColumn<bool>("sinopec");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("focus");   // "card", "phone", or empty: the dialog opens

    const QString petroCard = QStringLiteral("9000000000000001");
    const QString sinopecCard = QStringLiteral("1000110000000000001");
    const QString phone = QStringLiteral("13800138000");
    const QString badCard = QStringLiteral("加油卡卡号有误");
    QTest::newRow("card placeholder") << false << QString() << phone << QString() << "card";
    QTest::newRow("phone placeholder") << false << petroCard << QString() << QString() << "phone";
    QTest::newRow("中国石油 card passes") << false << petroCard << phone << QString() << QString();
    QTest::newRow("中国石油 card under 中国石化")
        << true << petroCard << phone << badCard << "card";
    QTest::newRow("中国石化 card passes") << true << sinopecCard << phone << QString() << QString();
    QTest::newRow("中国石化 card under 中国石油")
        << false << sinopecCard << phone << badCard << "card";
    // This card differs from the passing one only in its sixth digit, and it is refused.
    QTest::newRow("100012") << true << QStringLiteral("1000120000000000001") << phone << badCard
                            << "card";
    QTest::newRow("10-digit phone") << false << petroCard << QStringLiteral("1380013800")
                                    << QStringLiteral("手机号有误") << "phone";
}

void NumberEntryTest::fuelCardCheck()
{
    QFETCH(bool, sinopec);
    QFETCH(QString, card);
    QFETCH(QString, phone);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    m_bench->logIn();
    // Page 4 is the fuel page. Without a click, the fuelSinopecButton radio stays unchecked.
    m_view->selectPage(4);
    FuelPage* page = named<FuelPage>(m_view, "fuelPage");
    if (sinopec)
        named<QRadioButton>(page, "fuelSinopecButton")->click();
    if (!card.isEmpty())
        named<QLineEdit>(page, "fuelCardEdit")->setText(card);
    if (!phone.isEmpty())
        named<QLineEdit>(page, "fuelPhoneEdit")->setText(phone);
    // The price is made known and submit is enabled by hand, so the click reaches the card and
    // phone checks instead of stopping for a missing price.
    m_view->state().priceKnown(RechargeKinds::FuelPage) = true;
    named<QLabel>(page, "fuelPriceLine")->setText(QStringLiteral("495元"));
    named<KitButton>(page, "fuelSubmitButton")->setEnabled(true);
    named<KitButton>(page, "fuelSubmitButton")->click();
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        const MessageBoxRecord box = MessageBoxHook::last();
        QVERIFY(box.system);
        QCOMPARE(box.text, message);
        QCOMPARE(box.icon, int(SystemMessageBox::IconError));
    }
    // The pay password dialog exists exactly in the rows where no field is to be focused, that is,
    // where every check passed.
    QCOMPARE(PayPasswordDialog::current() != nullptr, focus.isEmpty());
    if (focus == QLatin1String("card"))
        QTRY_VERIFY(named<QLineEdit>(page, "fuelCardEdit")->hasFocus());
    else if (focus == QLatin1String("phone"))
        QTRY_VERIFY(named<QLineEdit>(page, "fuelPhoneEdit")->hasFocus());
}

QTEST_MAIN(NumberEntryTest)
#include "tst_number_entry.moc"
