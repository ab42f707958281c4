// The recharge view: the strip, the five pages as created, the choices of values and
// what they ask the service, each page's price reply table, replies that arrive for a
// choice the page no longer shows, and the login switch.
#include "RechargeBench.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "recharge/DataPage.h"
#include "recharge/FaceValueTile.h"
#include "recharge/FuelPage.h"
#include "recharge/GameRechargeView.h"
#include "recharge/LandlinePage.h"
#include "recharge/MobilePage.h"
#include "recharge/RechargeStrip.h"
#include "recharge/RechargeStripEntry.h"
#include "recharge/RechargeView.h"
#include "recharge/TencentPage.h"
#include "ui/Colours.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/PlaceholderRule.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Path the bench answers and records price lookups on; every price request in these tests is
// counted with requestsTo or requestCount, and its form fields are read back with lastFields under
// this key.
const QByteArray PriceScript = "/chaxunjinhuojia.php";
// Path of the carrier lookup for a phone number; numberTypedSignedOut answers it with
// "1380013|北京|移动" and expects the page's carrier line to read "北京 移动运营商".
const QByteArray MobileInfo = "/mobinfo.do";

// Clicks a face value tile with the left button; when tileOf found no tile with the caption,
// QVERIFY records a test failure and returns from this helper without clicking.
void press(FaceValueTile* tile)
{
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
}

// Keeps the order of the tiles, so comparing against a literal list checks both the captions and
// their order on the page.
QStringList captionsOf(const QList<FaceValueTile*>& tiles)
{
    QStringList captions;
    for (FaceValueTile* tile : tiles)
        captions.append(tile->caption());
    return captions;
}

// Filters the page's tiles by isSelected and keeps their order; tests compare the result with a
// one-element list to assert that exactly that tile, and no other, is selected.
QList<FaceValueTile*> selectedTiles(const RechargePage* page)
{
    QList<FaceValueTile*> selected;
    for (FaceValueTile* tile : page->tiles()) {
        if (tile->isSelected())
            selected.append(tile);
    }
    return selected;
}

} // namespace

// QTest calls init before and cleanup after each test function and each data row, so every row
// runs against a fresh bench, view, state and set of recorded requests and message boxes.
class RechargeViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void strip();
    void pagesAsCreated();
    void signInSwitch();
    // Each _data slot fills the rows for the slot of the same name; QTest runs that slot once per
    // row and QFETCH reads the row's columns by name.
    void dataTileValues_data();
    void dataTileValues();
    void smallValues();
    void tileSignedOut();
    void mobileLookupNeedsCheckedNumber();
    void numberTypedSignedOut_data();
    void numberTypedSignedOut();
    void qCoinCount_data();
    void qCoinCount();
    void productCodes_data();
    void productCodes();
    void tencentReset_data();
    void tencentReset();
    void fuelCompanySwitch();
    void landlinePlaceholder();
    void landlineOptions();
    void landlineNumberEditForgetsPrice();
    void priceReplies_data();
    void priceReplies();
    void staleReplyIgnored_data();
    void staleReplyIgnored();

private:
    // Prepares page 1 to 5 so that a trigger sends a lookup, then gives the page a
    // previous price: "PREV", known, submit button enabled.
    void prepare(int page);
    // What starts the page's price lookup.
    void trigger(int page);

    // Owns the view, the shell and the answering server; recreated for every test and row by init
    // and destroyed by cleanup.
    std::unique_ptr<RechargeBench> m_bench;
    // Points into the bench's shell, so it is only valid between init and cleanup.
    RechargeView* m_view = nullptr;
};

void RechargeViewTest::init()
{
    m_bench = std::make_unique<RechargeBench>();
    // The view is fetched only after the bench reports ready; if ready fails, QVERIFY returns
    // before m_view is set and the test function is skipped as failed.
    QVERIFY(m_bench->ready());
    m_view = m_bench->view();
}

void RechargeViewTest::cleanup()
{
    // Destroying the bench destroys the view too, leaving m_view dangling until the next init
    // overwrites it.
    m_bench.reset();
}

void RechargeViewTest::strip()
{
    // Logged in, so the strip shows its signed-in state while its layout is checked.
    m_bench->logIn();
    RechargeStrip* strip = named<RechargeStrip>(m_view, "rechargeStrip");
    QCOMPARE(strip->size(), QSize(156, 477));
    // The five kinds' entries, any later kind's, then the game page's.
    QStringList captions{"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值"};
    // Entries past the five literal captions come from the kind table's stripCaption, so the
    // expected list follows the table; when pageCount is 5 the loop adds nothing.
    for (int i = int(captions.size()); i < RechargeKinds::pageCount(); ++i)
        captions.append(RechargeKinds::all().at(i).stripCaption);
    captions.append(QStringLiteral("游戏充值"));
    // The game entry is the last entry and its number equals the entry count; with five kinds the
    // list has six captions and gameEntry is 6.
    QCOMPARE(captions.size(), RechargeStrip::gameEntry());
    // Entries are numbered from 1, hence captions.at(i - 1).
    for (int i = 1; i <= RechargeStrip::gameEntry(); ++i) {
        RechargeStripEntry* entry = strip->entry(i);
        QCOMPARE(entry->text(), captions.at(i - 1));
        QCOMPARE(entry->size(), QSize(154, 50));
        // Entries are stacked 50 pixels apart from the top; entry 3, for example, starts at 100.
        QCOMPARE(entry->geometry().top(), (i - 1) * 50);
        QCOMPARE(entry->font().pointSize(), i == 1 ? 16 : 15);
        QCOMPARE(entry->isSelected(), i == 1);
        QCOMPARE(entry->captionColour(), i == 1 ? Colours::highlight() : Colours::caption());
    }
    const QStringList titles{"手机充值", "流量充值", "腾讯充值", "加油卡充值", "固话宽带充值"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(named<QTabWidget>(m_view, "rechargePages")->tabText(i), titles.at(i));

    GameRechargeView* game = m_bench->shell().window().view<GameRechargeView>();
    // Entry 4 is the fuel card entry ("加油卡充值"), so the tab widget must switch to the fuel page.
    QTest::mouseClick(strip->entry(4), Qt::LeftButton);
    QCOMPARE(named<QTabWidget>(m_view, "rechargePages")->currentWidget(),
             static_cast<QWidget*>(named<FuelPage>(m_view, "fuelPage")));
    QVERIFY(strip->entry(4)->isSelected() && !strip->entry(1)->isSelected());
    QCOMPARE(strip->entry(4)->captionColour(), Colours::highlight());
    QCOMPARE(strip->entry(1)->captionColour(), Colours::caption());
    QCOMPARE(strip->entry(1)->font().pointSize(), 16);
    QVERIFY(!game->isVisible());
    // The game entry shows the game view beside the strip instead of switching a tab.
    QTest::mouseClick(strip->entry(RechargeStrip::gameEntry()), Qt::LeftButton);
    QVERIFY(game->isVisible());
    // The game view sits at x 158, right of the 156 wide strip, and is as tall as the strip.
    QCOMPARE(game->geometry(), QRect(158, 0, 717, 477));
    // Choosing a page from code hides the game view again and switches the tab to that page.
    m_view->selectPage(2);
    QVERIFY(!game->isVisible());
    QCOMPARE(named<QTabWidget>(m_view, "rechargePages")->currentWidget(),
             static_cast<QWidget*>(named<DataPage>(m_view, "dataPage")));

    // Choosing a page takes the focus off the edit fields, so their placeholders return.
    m_view->selectPage(1);
    // The number edit shows its placeholder as ordinary text, so text() is the way to see whether
    // the placeholder is shown.
    QLineEdit* number =
        named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit");
    number->setFocus();
    QTRY_VERIFY(number->hasFocus());
    // Taking the focus clears the placeholder text out of the edit.
    QVERIFY(number->text().isEmpty());
    // Page 1 is already current, yet selecting it again still takes the focus off the edit and the
    // placeholder comes back.
    m_view->selectPage(1);
    QVERIFY(!number->hasFocus());
    QCOMPARE(number->text(), QStringLiteral("支持移动/联通/电信"));

    // So does a mouse release on the page area itself.
    number->setFocus();
    QTRY_VERIFY(number->hasFocus());
    // The point is asserted to hold no child, so the click below lands on the page widget itself
    // rather than on a field or tile.
    const QPoint empty(600, 440);
    QVERIFY(!named<MobilePage>(m_view, "mobilePage")->childAt(empty));
    QTest::mouseClick(named<MobilePage>(m_view, "mobilePage"), Qt::LeftButton, Qt::NoModifier,
                      empty);
    QVERIFY(!number->hasFocus());
}

void RechargeViewTest::pagesAsCreated()
{
    // Checked before any login, so every value here is the page's initial state.
    MobilePage* mobile = named<MobilePage>(m_view, "mobilePage");
    QCOMPARE(named<QLineEdit>(mobile, "mobileNumberEdit")->text(),
             QStringLiteral("支持移动/联通/电信"));
    // The placeholder rule attached to the edit holds the same string the edit shows.
    QCOMPARE(PlaceholderRule::of(named<QLineEdit>(mobile, "mobileNumberEdit"))->placeholder(),
             QStringLiteral("支持移动/联通/电信"));
    QCOMPARE(captionsOf(mobile->tiles()),
             (QStringList{"10元", "20元", "30元", "50元", "100元", "200元", "300元", "500元"}));
    QStringList small;
    for (int i = 0; i < named<QComboBox>(mobile, "mobileSmallValueList")->count(); ++i)
        small.append(named<QComboBox>(mobile, "mobileSmallValueList")->itemText(i));
    QCOMPARE(small, (QStringList{"1元", "2元", "3元", "5元"}));
    // The small value list starts with no current entry; smallValues shows a tile press resets it
    // to this -1.
    QCOMPARE(named<QComboBox>(mobile, "mobileSmallValueList")->currentIndex(), -1);
    // Before a price reply the line shows a price range instead of a price.
    QCOMPARE(named<QLabel>(mobile, "mobilePriceLine")->text(), QStringLiteral("96.50-100.00元"));
    QVERIFY(named<KitLabel>(mobile, "mobileCarrierLine")->text().isEmpty());
    QCOMPARE(named<KitLabel>(mobile, "mobileCarrierLine")->size(), QSize(439, 32));

    DataPage* data = named<DataPage>(m_view, "dataPage");
    QCOMPARE(named<QLineEdit>(data, "dataNumberEdit")->text(),
             QStringLiteral("支持移动/联通/电信 全国流量"));
    QCOMPARE(captionsOf(data->tiles()),
             (QStringList{"10M", "20M", "30M", "50M", "100M", "200M", "500M", "1G", "2G"}));
    QCOMPARE(named<QLabel>(data, "dataPriceLine")->text(), QStringLiteral("8.6-9.7元"));

    TencentPage* tencent = named<TencentPage>(m_view, "tencentPage");
    QCOMPARE(named<QLineEdit>(tencent, "tencentQqEdit")->text(),
             QStringLiteral("请输入腾讯QQ号码"));
    QCOMPARE(named<QLineEdit>(tencent, "tencentCountEdit")->text(), QStringLiteral("充值数量"));
    QVERIFY(named<QCheckBox>(tencent, "tencentQCoinBox")->isChecked() &&
            !named<QCheckBox>(tencent, "tencentProductBox")->isChecked());
    QCOMPARE(named<QCheckBox>(tencent, "tencentQCoinBox")->text(), QStringLiteral("Q币充值："));
    QCOMPARE(named<QCheckBox>(tencent, "tencentProductBox")->text(), QStringLiteral("业务充值："));
    // Nine products; productCodes_data uses positions 0 to 7 for product codes and position 8 for
    // the empty entry.
    QCOMPARE(named<QComboBox>(tencent, "tencentProductList")->count(), 9);
    QCOMPARE(named<QComboBox>(tencent, "tencentProductList")->currentIndex(), 0);
    QCOMPARE(named<QComboBox>(tencent, "tencentProductList")->currentText(),
             QStringLiteral("QQ会员10元直充"));
    // With Q币 checked, the product list and the months edit are disabled; productCodes shows both
    // become enabled once 业务 is checked.
    QVERIFY(!named<QComboBox>(tencent, "tencentProductList")->isEnabled() &&
            !named<QLineEdit>(tencent, "tencentMonthsEdit")->isEnabled());
    QCOMPARE(named<QLineEdit>(tencent, "tencentMonthsEdit")->text(), QStringLiteral("1"));
    QCOMPARE(named<QLabel>(tencent, "tencentPriceLine")->text(), QStringLiteral("--"));
    QCOMPARE(named<KitButton>(tencent, "tencentQueryPriceButton")->size(), QSize(72, 92));
    QCOMPARE(named<KitButton>(tencent, "tencentQueryPriceButton")->text(),
             QStringLiteral("查询价格"));
    // The query button is disabled while signed out; signInSwitch shows login enabling it and
    // logout disabling it.
    QVERIFY(!named<KitButton>(tencent, "tencentQueryPriceButton")->isEnabled());
    QCOMPARE(named<KitButton>(tencent, "tencentNicknameButton")->text(),
             QStringLiteral("查询昵称"));
    QCOMPARE(named<KitLabel>(tencent, "tencentNicknameLine")->size(), QSize(162, 32));

    FuelPage* fuel = named<FuelPage>(m_view, "fuelPage");
    QCOMPARE(named<QLineEdit>(fuel, "fuelCardEdit")->text(),
             QStringLiteral("支持中国石化/中国石油"));
    QCOMPARE(named<QLineEdit>(fuel, "fuelPhoneEdit")->text(), QStringLiteral("输入持卡人手机号"));
    QVERIFY(named<QRadioButton>(fuel, "fuelPetroChinaButton")->isChecked() &&
            !named<QRadioButton>(fuel, "fuelSinopecButton")->isChecked());
    QCOMPARE(captionsOf(fuel->tiles()), (QStringList{"50元", "100元", "200元", "500元", "1000元"}));
    // The 1000 tile exists but is hidden while 中国石油 is the checked company; fuelCompanySwitch
    // shows it appears for 中国石化.
    QVERIFY(fuel->tileOf(QStringLiteral("1000"))->isHidden());
    QCOMPARE(named<QLabel>(fuel, "fuelPriceLine")->text(), QStringLiteral("496.5-500元"));
    QCOMPARE(named<KitLabel>(fuel, "fuelNotice")->text(), FuelPage::noticeText());
    QVERIFY(FuelPage::noticeText().startsWith(
        QStringLiteral("注意事项：\r\n\r\n加油卡完成网上充值后")));
    QVERIFY(fuel->findChild<KitLabel*>(QStringLiteral("fuelPetroChinaNote"))->text() ==
            QStringLiteral("以9开头的卡号"));
    QVERIFY(fuel->findChild<KitLabel*>(QStringLiteral("fuelSinopecNote"))->text() ==
            QStringLiteral("以100011开头的卡号"));

    LandlinePage* landline = named<LandlinePage>(m_view, "landlinePage");
    QCOMPARE(named<QLineEdit>(landline, "landlineNumberEdit")->text(),
             QStringLiteral("格式：021-88888888"));
    // Two checked radio buttons at once: the line type and the carrier are separate choices, 固话
    // and 电信 by default.
    QVERIFY(named<QRadioButton>(landline, "landlineLandlineButton")->isChecked() &&
            named<QRadioButton>(landline, "landlineTelecomButton")->isChecked());
    QCOMPARE(captionsOf(landline->tiles()),
             (QStringList{"10元", "20元", "30元", "50元", "100元", "300元"}));
    QCOMPARE(named<QLabel>(landline, "landlinePriceLine")->text(),
             QStringLiteral("98.50-100.00元"));

    // Each page's submit button is found by the shared name part "SubmitButton"; all five start
    // disabled, with no tile selected and the same 120 by 40 size.
    for (int page = 1; page <= 5; ++page) {
        QVERIFY(!namedPart<KitButton>(m_view->page(page), "SubmitButton")->isEnabled());
        QVERIFY(selectedTiles(m_view->page(page)).isEmpty());
        QCOMPARE(namedPart<KitButton>(m_view->page(page), "SubmitButton")->size(), QSize(120, 40));
    }
    for (FaceValueTile* tile : mobile->tiles())
        QCOMPARE(tile->size(), QSize(96, 36));
}

void RechargeViewTest::signInSwitch()
{
    KitButton* query =
        named<KitButton>(named<TencentPage>(m_view, "tencentPage"), "tencentQueryPriceButton");
    // Login enables the Tencent query button but none of the submit buttons, which wait for a
    // price.
    m_bench->logIn();
    QVERIFY(query->isEnabled());
    for (int page = 1; page <= 5; ++page)
        QVERIFY(!namedPart<KitButton>(m_view->page(page), "SubmitButton")->isEnabled());
    // Submit buttons are forced on so the logout below has something to turn off.
    for (int page = 1; page <= 5; ++page)
        namedPart<KitButton>(m_view->page(page), "SubmitButton")->setEnabled(true);
    m_bench->shell().account().logOut();
    QVERIFY(!query->isEnabled());
    for (int page = 1; page <= 5; ++page)
        QVERIFY(!namedPart<KitButton>(m_view->page(page), "SubmitButton")->isEnabled());
}

void RechargeViewTest::dataTileValues_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sent");
    // Each row pairs a tile caption with the size the page stores in state and sends as the last
    // price field, for example "100M" sends "100".
    const QList<QPair<const char*, const char*>> rows{
        {"10M", "10"},   {"20M", "20"},   {"30M", "30"}, {"50M", "50"}, {"100M", "100"},
        {"200M", "200"}, {"500M", "500"}, {"1G", "1"},   {"2G", "2048"}};
    for (const auto& row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first)
                                 << QString::fromLatin1(row.second);
}

void RechargeViewTest::dataTileValues()
{
    QFETCH(QString, caption);
    QFETCH(QString, sent);
    m_bench->logIn();
    // Set before the press so the request the tile sends gets this reply and the price line can be
    // checked.
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#9.7"));
    // Setting the validity flag and carrier in state stands in for typing a number, so pressing a
    // tile sends a lookup at once.
    m_view->state().dataNumberValid = true;
    m_view->state().dataCarrier = QStringLiteral("联通");
    FaceValueTile* tile = nullptr;
    for (FaceValueTile* candidate : named<DataPage>(m_view, "dataPage")->tiles()) {
        if (candidate->caption() == caption)
            tile = candidate;
    }
    press(tile);
    QCOMPARE(m_view->state().dataSize, sent);
    QVERIFY(m_bench->waitIdle());
    // Fields in order: account, login password, kind, carrier, size.
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "流量", "联通", sent}));
    QCOMPARE(selectedTiles(named<DataPage>(m_view, "dataPage")), QList<FaceValueTile*>{tile});
    // The reply "成功#<>#9.7" is shown as its value with 元 appended.
    QCOMPARE(named<QLabel>(named<DataPage>(m_view, "dataPage"), "dataPriceLine")->text(),
             QStringLiteral("9.7元"));
}

void RechargeViewTest::smallValues()
{
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#49.5"));
    // Marks the number as checked so tile presses and list choices send lookups.
    m_view->state().mobileNumberValid = true;
    MobilePage* page = named<MobilePage>(m_view, "mobilePage");
    press(page->tileOf(QStringLiteral("50")));
    QCOMPARE(selectedTiles(page).size(), 1);

    // "2元" unselects every tile and prices 2; the list keeps its choice.
    named<QComboBox>(page, "mobileSmallValueList")->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt only emits for user choices, so the test
    // emits it by hand to run the page's handler.
    Q_EMIT named<QComboBox>(page, "mobileSmallValueList")->activated(1);
    QVERIFY(selectedTiles(page).isEmpty());
    QCOMPARE(named<QComboBox>(page, "mobileSmallValueList")->currentIndex(), 1);
    QCOMPARE(m_view->state().mobileFaceValue, QStringLiteral("2"));
    QVERIFY(m_bench->waitIdle());
    // The fifth field, index 4, is the face value.
    QCOMPARE(m_bench->lastFields(PriceScript).at(4), QStringLiteral("2"));

    // A tile afterwards clears the list's choice.
    press(page->tileOf(QStringLiteral("10")));
    QCOMPARE(named<QComboBox>(page, "mobileSmallValueList")->currentIndex(), -1);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->lastFields(PriceScript).at(4), QStringLiteral("10"));
    // Three lookups: tile 50, list entry 2, tile 10.
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 3);
}

void RechargeViewTest::tileSignedOut()
{
    // Shown but not logged in.
    m_bench->showRecharge();
    m_view->state().mobileNumberValid = true;
    MobilePage* page = named<MobilePage>(m_view, "mobilePage");
    press(page->tileOf(QStringLiteral("20")));
    // Signed out, a tile press still stores its face value but selects nothing and sends nothing.
    QCOMPARE(m_view->state().mobileFaceValue, QStringLiteral("20"));
    QVERIFY(selectedTiles(page).isEmpty());
    named<QComboBox>(page, "mobileSmallValueList")->setCurrentIndex(0);
    Q_EMIT named<QComboBox>(page, "mobileSmallValueList")->activated(0);
    // Signed out, the list's first entry does not replace the face value stored by the tile press.
    QCOMPARE(m_view->state().mobileFaceValue, QStringLiteral("20"));
    press(named<FuelPage>(m_view, "fuelPage")->tileOf(QStringLiteral("100")));
    QCOMPARE(m_view->state().fuelAmount, QStringLiteral("100"));
    QVERIFY(selectedTiles(named<FuelPage>(m_view, "fuelPage")).isEmpty());
    QVERIFY(m_bench->waitIdle());
    // Neither the mobile nor the fuel press reached the server while signed out.
    QCOMPARE(m_bench->server().requestCount(), 0);
}

void RechargeViewTest::mobileLookupNeedsCheckedNumber()
{
    m_bench->logIn();
    m_view->selectPage(2);
    // With no checked number, pressing a tile moves the focus to the number edit instead of
    // sending a lookup; data page first, then mobile.
    press(named<DataPage>(m_view, "dataPage")->tileOf(QStringLiteral("50")));
    QTRY_VERIFY(
        named<QLineEdit>(named<DataPage>(m_view, "dataPage"), "dataNumberEdit")->hasFocus());
    m_view->selectPage(1);
    press(named<MobilePage>(m_view, "mobilePage")->tileOf(QStringLiteral("50")));
    QTRY_VERIFY(
        named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit")->hasFocus());
    QVERIFY(m_bench->waitIdle());
    // Neither press sent anything, not even a carrier lookup.
    QCOMPARE(m_bench->server().requestCount(), 0);
}

void RechargeViewTest::numberTypedSignedOut_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("mobile") << 1;
    QTest::newRow("data") << 2;
}

void RechargeViewTest::numberTypedSignedOut()
{
    // The carrier lookup carries no account and still runs; the service is asked nothing
    // and the page offers no payment until an account is logged in.
    QFETCH(int, number);
    // Both paths are answered up front, so any request the page sends would be served and counted.
    m_bench->answer(MobileInfo, QStringLiteral("1380013|北京|移动"));
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#99.5"));
    m_bench->showRecharge();
    m_view->selectPage(number);
    RechargePage* page = m_view->page(number);
    // Captured before typing, to show the carrier lookup leaves the price line alone.
    const QString priceBefore = namedPart<QLabel>(page, "PriceLine")->text();
    namedPart<QLineEdit>(page, "NumberEdit")->setText(QStringLiteral("13800138000"));
    QVERIFY(m_bench->waitIdle());
    // Typing a full number sends exactly one carrier lookup even while signed out.
    QCOMPARE(m_bench->requestsTo(MobileInfo).size(), 1);
    QCOMPARE(namedPart<KitLabel>(page, "CarrierLine")->text(), QStringLiteral("北京 移动运营商"));
    QVERIFY(m_bench->requestsTo(PriceScript).isEmpty());
    QVERIFY(!namedPart<KitButton>(page, "SubmitButton")->isEnabled());
    QCOMPARE(namedPart<QLabel>(page, "PriceLine")->text(), priceBefore);

    // Logged in, a face value asks for its price under the account.
    m_bench->logIn();
    QVERIFY(!namedPart<KitButton>(page, "SubmitButton")->isEnabled());
    // The second tile: 20元 on the mobile page, 20M on the data page.
    press(page->tiles().at(1));
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 1);
    // The first two fields are the account and login password used by logIn.
    QCOMPARE(m_bench->lastFields(PriceScript).mid(0, 2), (QStringList{"demo2", "pass1234"}));
    // The submit button turns on only once a priced reply has arrived.
    QVERIFY(namedPart<KitButton>(page, "SubmitButton")->isEnabled());
}

void RechargeViewTest::qCoinCount_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("message");
    // An empty sent value means the query must send nothing.
    QTest::addColumn<QString>("sent"); // empty: nothing sent

    // A count of 1 gets a message that at least 2 are needed; 0, empty, the placeholder and -3 are
    // dropped silently; "3个" is sent as 3, so trailing text after the digits is dropped.
    QTest::newRow("1: two at least") << QStringLiteral("1") << true << QString();
    QTest::newRow("0") << QStringLiteral("0") << false << QString();
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("placeholder") << QStringLiteral("充值数量") << false << QString();
    QTest::newRow("negative") << QStringLiteral("-3") << false << QString();
    QTest::newRow("2") << QStringLiteral("2") << false << QStringLiteral("2");
    QTest::newRow("3个") << QStringLiteral("3个") << false << QStringLiteral("3");
}

void RechargeViewTest::qCoinCount()
{
    QFETCH(QString, count);
    QFETCH(bool, message);
    QFETCH(QString, sent);
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#2.9"));
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    m_view->selectPage(3);
    named<QLineEdit>(page, "tencentCountEdit")->setText(count);
    named<KitButton>(page, "tencentQueryPriceButton")->click();
    QVERIFY(m_bench->waitIdle());
    if (message) {
        // The minimum count notice is a system message box with an information icon and the title
        // 提示.
        QCOMPARE(MessageBoxHook::records().size(), 1);
        const MessageBoxRecord box = MessageBoxHook::last();
        QVERIFY(box.system);
        QCOMPARE(box.text, QStringLiteral("Q币充值单次最少2个起"));
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.icon, int(SystemMessageBox::IconInformation));
    } else {
        QVERIFY(MessageBoxHook::records().isEmpty());
    }
    if (sent.isEmpty()) {
        QCOMPARE(m_bench->server().requestCount(), 0);
    } else {
        QCOMPARE(m_bench->lastFields(PriceScript),
                 (QStringList{"demo2", "pass1234", "腾讯系列", "220612", sent}));
        QCOMPARE(named<QLabel>(page, "tencentPriceLine")->text(), QStringLiteral("2.9元"));
        QVERIFY(named<KitButton>(page, "tencentSubmitButton")->isEnabled());
    }
}

void RechargeViewTest::productCodes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("count");

    // Positions 0 to 7 each map to one product code; these rows send one month and expect the
    // count to equal the months.
    const QStringList codes{"222309", "2244800", "222301", "222302",
                            "222305", "222306",  "222312", "222308"};
    for (int i = 0; i < codes.size(); ++i)
        QTest::newRow(qPrintable(codes.at(i)))
            << i << QStringLiteral("1") << codes.at(i) << QStringLiteral("1");
    // Position 3 with 12 months sends code 222302 and count 12.
    QTest::newRow("黄钻 for 12 months")
        << 3 << QStringLiteral("12") << QStringLiteral("222302") << QStringLiteral("12");
    // The empty entry keeps the code and the count priced before (Q币, 5).
    QTest::newRow("empty entry keeps the previous")
        << 8 << QStringLiteral("7") << QStringLiteral("220612") << QStringLiteral("5");
}

void RechargeViewTest::productCodes()
{
    QFETCH(int, position);
    QFETCH(QString, months);
    QFETCH(QString, code);
    QFETCH(QString, count);
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#9.9"));
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    m_view->selectPage(3);
    // A first Q币 lookup with count 5 stores code 220612 and count 5, which the empty-entry row
    // expects to survive.
    named<QLineEdit>(page, "tencentCountEdit")->setText(QStringLiteral("5"));
    named<KitButton>(page, "tencentQueryPriceButton")->click();
    QVERIFY(m_bench->waitIdle());

    // Checking 业务 unchecks Q币, so the two boxes act as one choice.
    named<QCheckBox>(page, "tencentProductBox")->click();
    QVERIFY(named<QCheckBox>(page, "tencentProductBox")->isChecked() &&
            !named<QCheckBox>(page, "tencentQCoinBox")->isChecked());
    QVERIFY(named<QComboBox>(page, "tencentProductList")->isEnabled() &&
            named<QLineEdit>(page, "tencentMonthsEdit")->isEnabled());
    named<QComboBox>(page, "tencentProductList")->setCurrentIndex(position);
    // As with the small value list, activated is emitted by hand because setCurrentIndex does not
    // emit it.
    Q_EMIT named<QComboBox>(page, "tencentProductList")->activated(position);
    named<QLineEdit>(page, "tencentMonthsEdit")->setText(months);
    named<KitButton>(page, "tencentQueryPriceButton")->click();
    QVERIFY(m_bench->waitIdle());
    // Two lookups: the Q币 one and the product one.
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 2);
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "腾讯系列", code, count}));
    QCOMPARE(m_view->state().tencentProductCode, code);
    QCOMPARE(m_view->state().tencentCount, count);
}

void RechargeViewTest::tencentReset_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("forgets");
    // Every change except the QQ number forgets the known price, shows "--" and disables submit.
    QTest::newRow("check Q币") << QStringLiteral("qcoin") << true;
    QTest::newRow("check 业务") << QStringLiteral("product") << true;
    QTest::newRow("choose a product") << QStringLiteral("list") << true;
    QTest::newRow("edit the count") << QStringLiteral("count") << true;
    QTest::newRow("edit the months") << QStringLiteral("months") << true;
    QTest::newRow("edit the QQ number") << QStringLiteral("qq") << false;
}

void RechargeViewTest::tencentReset()
{
    QFETCH(QString, change);
    QFETCH(bool, forgets);
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#19.8"));
    TencentPage* page = named<TencentPage>(m_view, "tencentPage");
    m_view->selectPage(3);
    named<QLineEdit>(page, "tencentCountEdit")->setText(QStringLiteral("20"));
    named<KitButton>(page, "tencentQueryPriceButton")->click();
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(named<QLabel>(page, "tencentPriceLine")->text(), QStringLiteral("19.8元"));
    // Start from a known price with submit enabled, so the change below has something to forget.
    QVERIFY(m_view->state().priceKnown(RechargeKinds::TencentPage) &&
            named<KitButton>(page, "tencentSubmitButton")->isEnabled());

    if (change == QLatin1String("qcoin")) {
        // Clicking the already checked Q币 box leaves it checked, yet still forgets the price.
        named<QCheckBox>(page, "tencentQCoinBox")->click();
        QVERIFY(named<QCheckBox>(page, "tencentQCoinBox")->isChecked());
    } else if (change == QLatin1String("product")) {
        named<QCheckBox>(page, "tencentProductBox")->click();
    } else if (change == QLatin1String("list")) {
        // Emitting activated alone, without changing the current index, is enough to forget the
        // price.
        Q_EMIT named<QComboBox>(page, "tencentProductList")->activated(2);
    } else if (change == QLatin1String("count")) {
        named<QLineEdit>(page, "tencentCountEdit")->setText(QStringLiteral("21"));
    } else if (change == QLatin1String("months")) {
        named<QLineEdit>(page, "tencentMonthsEdit")->setText(QStringLiteral("2"));
    } else {
        // The QQ number is not part of the price, so editing it keeps price, flag and submit
        // button.
        named<QLineEdit>(page, "tencentQqEdit")->setText(QStringLiteral("10001"));
    }
    QCOMPARE(named<QLabel>(page, "tencentPriceLine")->text(),
             forgets ? QStringLiteral("--") : QStringLiteral("19.8元"));
    QCOMPARE(m_view->state().priceKnown(RechargeKinds::TencentPage), !forgets);
    QCOMPARE(named<KitButton>(page, "tencentSubmitButton")->isEnabled(), !forgets);
}

void RechargeViewTest::fuelCompanySwitch()
{
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#995"));
    FuelPage* page = named<FuelPage>(m_view, "fuelPage");
    m_view->selectPage(4);
    FaceValueTile* thousand = page->tileOf(QStringLiteral("1000"));
    // Choosing 中国石化 shows the 1000 tile and stores the company.
    named<QRadioButton>(page, "fuelSinopecButton")->click();
    QVERIFY(thousand->isVisible());
    QCOMPARE(m_view->state().fuelCompany, QStringLiteral("中国石化"));
    QVERIFY(m_bench->waitIdle());
    // With no amount chosen, a company change sends no lookup.
    QCOMPARE(m_bench->server().requestCount(), 0); // choosing a company asks nothing

    press(thousand);
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "加油卡", "中国石化", "1000"}));

    // Back to 中国石油: the tile goes, the choice moves to 500, priced for 中国石油.
    named<QRadioButton>(page, "fuelPetroChinaButton")->click();
    QVERIFY(!thousand->isVisible());
    QCOMPARE(m_view->state().fuelAmount, QStringLiteral("500"));
    QCOMPARE(m_view->state().fuelCompany, QStringLiteral("中国石油"));
    QCOMPARE(selectedTiles(page), QList<FaceValueTile*>{page->tileOf(QStringLiteral("500"))});
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 2);
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "加油卡", "中国石油", "500"}));

    // Another amount stays where it is when the company changes.
    press(page->tileOf(QStringLiteral("200")));
    QVERIFY(m_bench->waitIdle());
    named<QRadioButton>(page, "fuelSinopecButton")->click();
    named<QRadioButton>(page, "fuelPetroChinaButton")->click();
    QCOMPARE(m_view->state().fuelAmount, QStringLiteral("200"));
    QVERIFY(m_bench->waitIdle());
    // Three lookups: 1000 under 中国石化, 500 after the move, and 200; the two company clicks with 200
    // chosen add none.
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 3);
}

void RechargeViewTest::landlinePlaceholder()
{
    m_bench->logIn();
    LandlinePage* page = named<LandlinePage>(m_view, "landlinePage");
    m_view->selectPage(5);
    // The number edit still shows its placeholder, so the press selects the tile but moves the
    // focus to the edit instead of asking the service.
    FaceValueTile* tile = page->tileOf(QStringLiteral("50"));
    press(tile);
    QCOMPARE(selectedTiles(page), QList<FaceValueTile*>{tile});
    QTRY_VERIFY(named<QLineEdit>(page, "landlineNumberEdit")->hasFocus());
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->server().requestCount(), 0);
}

void RechargeViewTest::landlineOptions()
{
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#29.7"));
    LandlinePage* page = named<LandlinePage>(m_view, "landlinePage");
    m_view->selectPage(5);
    named<QLineEdit>(page, "landlineNumberEdit")->setText(QStringLiteral("010-12345678"));
    press(page->tileOf(QStringLiteral("30")));
    QVERIFY(m_bench->waitIdle());
    // Landline lookups carry the number as a sixth field after kind, carrier and face value; 电信 is
    // the default carrier.
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "固话", "电信", "30", "010-12345678"}));

    // A radio button stores its value and prices the current face value again.
    named<QRadioButton>(page, "landlineUnicomButton")->click();
    QCOMPARE(m_view->state().landlineCarrier, QStringLiteral("联通"));
    named<QRadioButton>(page, "landlineBroadbandButton")->click();
    QCOMPARE(m_view->state().landlineType, QStringLiteral("宽带"));
    QVERIFY(m_bench->waitIdle());
    // Three lookups: tile 30, then one each for the two radio clicks, each repricing face value
    // 30.
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 3);
    QCOMPARE(m_bench->lastFields(PriceScript),
             (QStringList{"demo2", "pass1234", "固话", "联通", "30", "010-12345678"}));
    // Repricing keeps the 30 tile as the only selected one.
    QCOMPARE(selectedTiles(page), QList<FaceValueTile*>{page->tileOf(QStringLiteral("30"))});
}

void RechargeViewTest::landlineNumberEditForgetsPrice()
{
    m_bench->logIn();
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#29.7"));
    LandlinePage* page = named<LandlinePage>(m_view, "landlinePage");
    named<QLineEdit>(page, "landlineNumberEdit")->setText(QStringLiteral("010-12345678"));
    press(page->tileOf(QStringLiteral("30")));
    QVERIFY(m_bench->waitIdle());
    QVERIFY(m_view->state().priceKnown(RechargeKinds::LandlinePage) &&
            named<KitButton>(page, "landlineSubmitButton")->isEnabled());
    // Editing the number forgets the price at once, with no request: only the first lookup was
    // sent.
    named<QLineEdit>(page, "landlineNumberEdit")->setText(QStringLiteral("010-1234567"));
    QCOMPARE(named<QLabel>(page, "landlinePriceLine")->text(), QStringLiteral("--"));
    QVERIFY(!m_view->state().priceKnown(RechargeKinds::LandlinePage) &&
            !named<KitButton>(page, "landlineSubmitButton")->isEnabled());
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 1);
}

// The page specific steps make the trigger send a lookup: checked number flags for mobile and
// data, a count of 3 for Q币, a number for landline; fuel needs none. PREV, known and enabled then
// let each reply row show which of the three it changes.
void RechargeViewTest::prepare(int page)
{
    m_bench->logIn();
    m_view->selectPage(page);
    if (page == 1)
        m_view->state().mobileNumberValid = true;
    if (page == 2) {
        m_view->state().dataNumberValid = true;
        m_view->state().dataCarrier = QStringLiteral("移动");
    }
    if (page == 3)
        named<QLineEdit>(named<TencentPage>(m_view, "tencentPage"), "tencentCountEdit")
            ->setText(QStringLiteral("3"));
    if (page == 5)
        named<QLineEdit>(named<LandlinePage>(m_view, "landlinePage"), "landlineNumberEdit")
            ->setText(QStringLiteral("021-88888888"));
    RechargePage* target = m_view->page(page);
    namedPart<QLabel>(target, "PriceLine")->setText(QStringLiteral("PREV"));
    // priceKnown returns a reference, so the test writes the flag straight into the view's state.
    m_view->state().priceKnown(page) = true;
    namedPart<KitButton>(target, "SubmitButton")->setEnabled(true);
}

// Tencent prices on its query button, every other page on a tile press; the second tile is used
// there.
void RechargeViewTest::trigger(int page)
{
    if (page == 3)
        named<KitButton>(named<TencentPage>(m_view, "tencentPage"), "tencentQueryPriceButton")
            ->click();
    else
        press(m_view->page(page)->tiles().at(1));
}

void RechargeViewTest::priceReplies_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("message"); // empty: none

    // Replies are a status word, optionally followed by fields joined with the separator "#<>#".
    const QString sep = QStringLiteral("#<>#");
    const QString network = ServiceNotices::networkFailureText();
    for (int page = 1; page <= 5; ++page) {
        const QByteArray p = "page " + QByteArray::number(page);
        // A 成功 reply shows the price with 元 and sets both the known flag and the submit button on
        // every page.
        QTest::newRow(p + " priced") << page << "成功" + sep + "9.7"
                                     << "9.7元" << true << true << QString();
        // An empty reply row answers with an empty body and the extra argument 500: the price line
        // keeps PREV, the price is forgotten, and submit stays on only on page 5; each page shows
        // the network failure notice.
        QTest::newRow(p + " empty")
            << page << QString() << "PREV" << false << (page == 5) << network;
        // An unknown status word changes nothing and shows nothing on all five pages.
        QTest::newRow(p + " other")
            << page << QStringLiteral("系统繁忙") << "PREV" << true << true << QString();
    }
    // The same 错误 10021 reply resets page 1 with a message naming the code, while page 2 ignores
    // it.
    QTest::newRow("page 1 error") << 1 << "错误" + sep + "10021"
                                  << "--" << false << false
                                  << QStringLiteral("地区维护或无面值，暂不能充值 错误代码：10021");
    QTest::newRow("page 2 error changes nothing") << 2 << "错误" + sep + "10021"
                                                  << "PREV" << true << true << QString();
    // Pages 2, 3 and 4 each reset on their own no face value or no stock word with error code
    // 10112.
    QTest::newRow("page 2 no face value")
        << 2 << QStringLiteral("无面值") << "--" << false << false
        << QStringLiteral("无流量面值，暂不能充值 错误代码：10112");
    QTest::newRow("page 3 no stock") << 3 << QStringLiteral("无库存") << "--" << false << false
                                     << QStringLiteral("无库存，暂不能充值 错误代码：10112");
    QTest::newRow("page 4 no face value")
        << 4 << "无面值" + sep + "1"
        << "--" << false << false << QStringLiteral("无加油卡面值，暂不能充值 错误代码：10112");
    // Page 5 resets silently on 无库存 alone, but a 无库存 reply with an extra field changes nothing.
    QTest::newRow("page 5 no stock, silent")
        << 5 << QStringLiteral("无库存") << "--" << false << false << QString();
    QTest::newRow("page 5 no stock with fields") << 5 << "无库存" + sep + "1"
                                                 << "PREV" << true << true << QString();
}

void RechargeViewTest::priceReplies()
{
    QFETCH(int, page);
    QFETCH(QString, reply);
    QFETCH(QString, line);
    QFETCH(bool, known);
    QFETCH(bool, enabled);
    QFETCH(QString, message);
    // The empty reply column picks the call with 500.
    if (reply.isEmpty())
        m_bench->answer(PriceScript, QString(), 500);
    else
        m_bench->answer(PriceScript, reply);
    prepare(page);
    trigger(page);
    QVERIFY(m_bench->waitIdle());
    // Exactly one lookup per row, so the trigger alone asked the service.
    QCOMPARE(m_bench->requestsTo(PriceScript).size(), 1);
    RechargePage* target = m_view->page(page);
    QCOMPARE(namedPart<QLabel>(target, "PriceLine")->text(), line);
    QCOMPARE(m_view->state().priceKnown(page), known);
    QCOMPARE(namedPart<KitButton>(target, "SubmitButton")->isEnabled(), enabled);
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        const MessageBoxRecord box = MessageBoxHook::last();
        // Reply notices are the application's own warning box, not a system box, owned by the main
        // window and titled with the default title.
        QVERIFY(!box.system);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, MessageBox::defaultTitle());
        QCOMPARE(box.icon, int(MessageBox::WarningIcon));
        QCOMPARE(box.owner.data(), static_cast<QWidget*>(&m_bench->shell().window()));
    }
}

void RechargeViewTest::staleReplyIgnored_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("line");

    // Tencent and landline changes forget the price themselves, so the line reads "--"; the mobile
    // number and fuel company changes leave PREV. In each row the late 1.5 reply must not be
    // shown.
    QTest::newRow("tencent choice changed")
        << 3 << QStringLiteral("product") << QStringLiteral("--");
    QTest::newRow("landline number edited")
        << 5 << QStringLiteral("number") << QStringLiteral("--");
    QTest::newRow("mobile number edited")
        << 1 << QStringLiteral("number") << QStringLiteral("PREV");
    QTest::newRow("fuel company changed")
        << 4 << QStringLiteral("company") << QStringLiteral("PREV");
}

void RechargeViewTest::staleReplyIgnored()
{
    QFETCH(int, page);
    QFETCH(QString, change);
    QFETCH(QString, line);
    m_bench->answer(PriceScript, QStringLiteral("成功#<>#1.5"));
    prepare(page);
    // Undoes the known flag and submit button that prepare set, so only an applied reply could
    // turn them back on.
    m_view->state().priceKnown(page) = false;
    namedPart<KitButton>(m_view->page(page), "SubmitButton")->setEnabled(false);
    trigger(page);
    // The choice changes before the reply has been read.
    if (change == QLatin1String("product")) {
        named<QCheckBox>(named<TencentPage>(m_view, "tencentPage"), "tencentProductBox")->click();
    } else if (change == QLatin1String("number")) {
        QLineEdit* number =
            page == 1
                ? named<QLineEdit>(named<MobilePage>(m_view, "mobilePage"), "mobileNumberEdit")
                : named<QLineEdit>(named<LandlinePage>(m_view, "landlinePage"),
                                   "landlineNumberEdit");
        // Both the mobile and the landline number edit receive the same text here.
        number->setText(QStringLiteral("021-888888"));
    } else {
        // The fuel row's change is a switch to 中国石化 after the 20元 tile lookup went out.
        named<QRadioButton>(named<FuelPage>(m_view, "fuelPage"), "fuelSinopecButton")->click();
    }
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(namedPart<QLabel>(m_view->page(page), "PriceLine")->text(), line);
    // The flag may only be set if a price reply was shown; in all four rows the line lacks 元, so
    // it must be false.
    QCOMPARE(m_view->state().priceKnown(page), line.endsWith(QStringLiteral("元")));
    // A stale reply shows no notice either.
    QVERIFY(MessageBoxHook::records().isEmpty());
}

QTEST_MAIN(RechargeViewTest)
#include "tst_recharge_view.moc"
