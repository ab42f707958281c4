// The recharge core without views: reply judging of the price lookup and the order, the
// order's request fields, the outside lookups' parsing and addresses, the fuel card rules
// and the game catalogue.
#include "payment/core/PendingOrder.h"
#include "protocol/ServiceClient.h"
#include "recharge/core/CarrierLookup.h"
#include "recharge/core/ExtractKeyedValue.h"
#include "recharge/core/FuelCardRules.h"
#include "recharge/core/GameCatalogue.h"
#include "recharge/core/NicknameLookup.h"
#include "recharge/core/PriceLookupExchange.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeOrderExchange.h"
#include "recharge/core/RechargeState.h"
#include "recharge/core/TencentProducts.h"
#include "records/core/RechargeAgain.h"
#include "records/core/RecordKinds.h"

#include <QtTest>

using PriceKind = PriceLookupOutcome::Kind;
using OrderKind = RechargeOrderOutcome::Kind;

// Each slot with a matching _data slot runs once per row added there, with that row's columns
// fetched by QFETCH.
class RechargeCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialState();
    void priceRequestFields_data();
    void priceRequestFields();
    void priceReplies_data();
    void priceReplies();
    void orderFields_data();
    void orderFields();
    void orderReplies_data();
    void orderReplies();
    void orderErrorPrefixes_data();
    void orderErrorPrefixes();
    void kindRows();
    void extractKeyedValue_data();
    void extractKeyedValue();
    void carrierReplies_data();
    void carrierReplies();
    void lookupAddresses_data();
    void lookupAddresses();
    void fuelCardRules_data();
    void fuelCardRules();
    void tencentProducts();
    void gameCatalogue();
};

void RechargeCoreTest::initialState()
{
    const RechargeState s;
    QCOMPARE(s.mobileFaceValue, QStringLiteral("100"));
    QCOMPARE(s.dataSize, QStringLiteral("100"));
    QCOMPARE(s.fuelAmount, QStringLiteral("500"));
    QCOMPARE(s.fuelCompany, QStringLiteral("中国石油"));
    QCOMPARE(s.landlineFaceValue, QStringLiteral("100"));
    QCOMPARE(s.landlineCarrier, QStringLiteral("电信"));
    QCOMPARE(s.landlineType, QStringLiteral("固话"));
    QVERIFY(s.dataCarrier.isEmpty() && s.tencentProductCode.isEmpty() && s.tencentCount.isEmpty());
    QVERIFY(!s.mobileNumberValid && !s.dataNumberValid);
    // Pages are numbered from 1 to pageCount(). A default state knows the price of no page.
    for (int page = 1; page <= RechargeKinds::pageCount(); ++page)
        QVERIFY(!s.priceKnown(page));
}

void RechargeCoreTest::priceRequestFields_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("fields");

    // The mobile number is sent exactly as typed, spaces included. Only page 5 also sends a
    // number, and page 2 takes the data carrier in its place.
    QTest::newRow("mobile") << 1 << QStringLiteral("138 0013 8000")
                            << QStringList{"话费", "138 0013 8000", "50"};
    QTest::newRow("data sends the carrier")
        << 2 << QString() << QStringList{"流量", "联通", "2048"};
    QTest::newRow("tencent") << 3 << QString() << QStringList{"腾讯系列", "222302", "12"};
    QTest::newRow("fuel") << 4 << QString() << QStringList{"加油卡", "中国石化", "1000"};
    QTest::newRow("landline adds the number") << 5 << QStringLiteral("021-88888888")
                                              << QStringList{"固话", "联通", "300", "021-88888888"};
}

void RechargeCoreTest::priceRequestFields()
{
    QFETCH(int, page);
    QFETCH(QString, number);
    QFETCH(QStringList, fields);
    RechargeState s;
    s.mobileFaceValue = QStringLiteral("50");
    s.dataCarrier = QStringLiteral("联通");
    s.dataSize = QStringLiteral("2048");
    s.tencentProductCode = QStringLiteral("222302");
    s.tencentCount = QStringLiteral("12");
    s.fuelCompany = QStringLiteral("中国石化");
    s.fuelAmount = QStringLiteral("1000");
    s.landlineCarrier = QStringLiteral("联通");
    s.landlineFaceValue = QStringLiteral("300");
    s.landlineType = QStringLiteral("宽带");
    // Every request starts with the account name and password. The state sets landlineType to 宽带,
    // yet the landline row expects no such field, so the type is never sent.
    const QStringList expected = QStringList{"demo2", "pass1234"} + fields;
    QCOMPARE(PriceLookupExchange::requestFields(QStringLiteral("demo2"), QStringLiteral("pass1234"),
                                                s, page, number),
             expected);
}

void RechargeCoreTest::priceReplies_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");

    // Reply fields are split on this separator.
    const QString sep = QStringLiteral("#<>#");
    // These four rows apply to all five pages. An empty text means NetworkFailure. "成功" followed
    // by a second field is Priced, with that field as the price. "成功" alone, or any text the page
    // does not know, is Other.
    for (int page = 1; page <= 5; ++page) {
        const QByteArray p = QByteArray::number(page);
        QTest::newRow(p + " empty")
            << page << QString() << int(PriceKind::NetworkFailure) << QString();
        QTest::newRow(p + " priced")
            << page << "成功" + sep + "9.7" << int(PriceKind::Priced) << "9.7";
        QTest::newRow(p + " success without price")
            << page << QStringLiteral("成功") << int(PriceKind::Other) << QString();
        QTest::newRow(p + " other")
            << page << QStringLiteral("系统繁忙") << int(PriceKind::Other) << QString();
    }
    // Page 1 is the only page tested that reads "错误" as Error, with field 2 as the error code. The
    // same reply on page 2 is Other.
    QTest::newRow("1 error") << 1 << "错误" + sep + "10021" << int(PriceKind::Error) << "10021";
    QTest::newRow("2 error is other")
        << 2 << "错误" + sep + "10021" << int(PriceKind::Other) << QString();
    // "无面值" is NoFaceValue on pages 2 and 4 whether or not more fields follow, but it is Other on
    // page 1.
    QTest::newRow("2 no face value")
        << 2 << "无面值" + sep + "x" << int(PriceKind::NoFaceValue) << QString();
    QTest::newRow("4 no face value")
        << 4 << QStringLiteral("无面值") << int(PriceKind::NoFaceValue) << QString();
    QTest::newRow("1 no face value is other")
        << 1 << QStringLiteral("无面值") << int(PriceKind::Other) << QString();
    QTest::newRow("3 no stock") << 3 << "无库存" + sep + "x" << int(PriceKind::NoStock)
                                << QString();
    // Page 5 accepts "无库存" only when it is the whole reply. With a second field it is Other, while
    // page 3 accepts that same form as NoStock.
    QTest::newRow("5 no stock, whole reply")
        << 5 << QStringLiteral("无库存") << int(PriceKind::NoStock) << QString();
    QTest::newRow("5 no stock with more fields")
        << 5 << "无库存" + sep + "x" << int(PriceKind::Other) << QString();
    // Field 1 must equal the keyword exactly. "成功了" is not taken as a success with extra text.
    QTest::newRow("field 1 compared whole")
        << 1 << "成功了" + sep + "9.7" << int(PriceKind::Other) << QString();
}

void RechargeCoreTest::priceReplies()
{
    QFETCH(int, page);
    QFETCH(QString, reply);
    QFETCH(int, kind);
    QFETCH(QString, value);
    const PriceLookupOutcome outcome =
        PriceLookupExchange::judge(page, ServiceReply{false, reply, false, QString()});
    QCOMPARE(int(outcome.kind), kind);
    // price and errorCode are compared only for the kinds that carry them.
    if (kind == int(PriceKind::Priced))
        QCOMPARE(outcome.price, value);
    if (kind == int(PriceKind::Error))
        QCOMPARE(outcome.errorCode, value);
    // A reply whose first member is true is Refused on every page, even though its text is empty,
    // which would otherwise mean NetworkFailure.
    QCOMPARE(
        int(PriceLookupExchange::judge(page, ServiceReply{true, QString(), false, QString()}).kind),
        int(PriceKind::Refused));
}

void RechargeCoreTest::orderFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("tail");

    // Each row name gives the field count. Seven base fields plus the tail make 7 for mobile, 8
    // for data, which appends only detail1, and 9 for the other kinds, which append detail1 and
    // detail2.
    QTest::newRow("mobile: 7") << QStringLiteral("话费充值") << QStringList{};
    QTest::newRow("data: 8, the carrier last") << QStringLiteral("流量充值") << QStringList{"D1"};
    QTest::newRow("fuel: 9") << QStringLiteral("油卡充值") << QStringList{"D1", "D2"};
    QTest::newRow("tencent: 9") << QStringLiteral("腾讯充值") << QStringList{"D1", "D2"};
    QTest::newRow("landline: 9") << QStringLiteral("固话充值") << QStringList{"D1", "D2"};
}

void RechargeCoreTest::orderFields()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, tail);
    PendingOrder order;
    order.kind = kind;
    order.target = QStringLiteral("T");
    order.denomination = QStringLiteral("100");
    order.price = 98.5;
    order.detail1 = QStringLiteral("D1");
    order.detail2 = QStringLiteral("D2");
    // The pay password is the third field. The price 98.5, held as a double, must be written as
    // "98.5".
    const QStringList expected =
        QStringList{"demo2", "pass1234", "pay123456", kind, "T", "100", "98.5"} + tail;
    QCOMPARE(RechargeOrderExchange::requestFields(QStringLiteral("demo2"),
                                                  QStringLiteral("pass1234"),
                                                  QStringLiteral("pay123456"), order),
             expected);
}

void RechargeCoreTest::orderReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("kind");

    const QString sep = QStringLiteral("#<>#");
    QTest::newRow("empty") << QString() << int(OrderKind::NetworkFailure);
    // Success needs exactly three fields. Two fields, or "成功" alone, fall to Other.
    QTest::newRow("success") << "成功" + sep + "12.5" + sep + "3" << int(OrderKind::Success);
    QTest::newRow("success with two fields") << "成功" + sep + "12.5" << int(OrderKind::Other);
    QTest::newRow("success alone") << QStringLiteral("成功") << int(OrderKind::Other);
    QTest::newRow("error") << "错误" + sep + "10112" << int(OrderKind::Error);
    // "失败" means WrongPayPassword whether or not fields follow it.
    QTest::newRow("wrong pay password")
        << QStringLiteral("失败") << int(OrderKind::WrongPayPassword);
    QTest::newRow("wrong pay password, more fields")
        << "失败" + sep + "x" << int(OrderKind::WrongPayPassword);
    QTest::newRow("other") << QStringLiteral("信用点余额不足") << int(OrderKind::Other);
}

void RechargeCoreTest::orderReplies()
{
    QFETCH(QString, reply);
    QFETCH(int, kind);
    const RechargeOrderOutcome outcome =
        RechargeOrderExchange::judge(ServiceReply{false, reply, false, QString()});
    QCOMPARE(int(outcome.kind), kind);
    // In every row the outcome keeps the whole reply text, whatever its kind.
    QCOMPARE(outcome.text, reply);
    if (kind == int(OrderKind::Success)) {
        // In "成功#<>#12.5#<>#3", field 2 gives the credit balance 12.5 and field 3 gives the frozen
        // credit 3.
        QCOMPARE(outcome.creditBalance, 12.5);
        QCOMPARE(outcome.frozenCredit, 3.0);
    }
    if (kind == int(OrderKind::Error))
        QCOMPARE(outcome.errorCode, QStringLiteral("10112"));
}

void RechargeCoreTest::orderErrorPrefixes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prefix");
    // Mobile and data share one prefix, tencent and landline share another, and fuel has a third.
    const QString region = QStringLiteral("地区维护或无面值，暂不能充值 错误代码：");
    const QString channel = QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码：");
    QTest::newRow("mobile") << QStringLiteral("话费充值") << region;
    QTest::newRow("data") << QStringLiteral("流量充值") << region;
    QTest::newRow("fuel") << QStringLiteral("油卡充值")
                          << QStringLiteral("地区维护或库存不足，暂不能充值 错误代码：");
    QTest::newRow("tencent") << QStringLiteral("腾讯充值") << channel;
    QTest::newRow("landline") << QStringLiteral("固话充值") << channel;
}

void RechargeCoreTest::orderErrorPrefixes()
{
    QFETCH(QString, kind);
    QFETCH(QString, prefix);
    QCOMPARE(RechargeKinds::orderErrorPrefix(kind), prefix);
}

// Whoever reads a kind by its page, its names or a record type finds the same row: the
// records' layout, "再充一次" and the recent numbers included.
void RechargeCoreTest::kindRows()
{
    // The pages other code names are the rows they name; a row's page is its place.
    const QList<QPair<int, QString>> named{
        {RechargeKinds::MobilePage, QStringLiteral("话费充值")},
        {RechargeKinds::DataPage, QStringLiteral("流量充值")},
        {RechargeKinds::TencentPage, QStringLiteral("腾讯充值")},
        {RechargeKinds::FuelPage, QStringLiteral("油卡充值")},
        {RechargeKinds::LandlinePage, QStringLiteral("固话充值")}};
    for (const auto& [page, business] : named)
        QCOMPARE(RechargeKinds::businessKind(page), business);
    QSet<QString> pageNames;
    for (const RechargeKind& kind : RechargeKinds::all()) {
        // The page is checked against the row's index in all() plus one, using pointer arithmetic.
        // all() must therefore keep its rows contiguous and in page order, and inserting a kind
        // out of order fails here.
        QCOMPARE(kind.page, static_cast<int>(&kind - RechargeKinds::all().constData()) + 1);
        QVERIFY(!kind.pageName.isEmpty() && !pageNames.contains(kind.pageName));
        pageNames.insert(kind.pageName);
        // Every lookup must return a pointer to the same row in all(), not an equal copy.
        QCOMPARE(RechargeKinds::ofPage(kind.page), &kind);
        QCOMPARE(RechargeKinds::ofBusiness(kind.business), &kind);
        QCOMPARE(RechargeKinds::ofLookup(kind.lookup), &kind);
        QVERIFY(NumberBook::familyOfKind(kind.business) == kind.numbers);
        QVERIFY(!kind.recordTypes.isEmpty());
        for (const QString& type : kind.recordTypes) {
            QCOMPARE(RechargeKinds::ofRecordType(type), &kind);
            // Every record type of a recharge kind uses the 缴费充值记录 layout, and "再充一次" opens that
            // kind's page.
            QCOMPARE(RecordKinds::layoutForType(type), QStringLiteral("缴费充值记录"));
            RechargeAgain again;
            again.type = type;
            QCOMPARE(again.page(), kind.page);
        }
    }
    // The game page has no kind row, and a record type outside recharge maps to no kind.
    QCOMPARE(RechargeKinds::ofPage(RechargeKinds::gamePage()), nullptr);
    QCOMPARE(RechargeKinds::ofRecordType(QStringLiteral("提现")), nullptr);
}

void RechargeCoreTest::extractKeyedValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    // The value is the text between the first ",\"" and the next "\",0" after it. In the second
    // row that is "one", and the later "two" is never reached.
    QTest::newRow("nickname") << QStringLiteral(
                                     "portraitCallBack({\"10001\":[\"http://q/1\",0,\"小马\",0]})")
                              << QStringLiteral("小马");
    QTest::newRow("first key, next separator")
        << QStringLiteral("a,\"one\",0,\"two\",0") << QStringLiteral("one");
    QTest::newRow("no key") << QStringLiteral("portraitCallBack({})") << QString();
    // With no closing separator after the key, the result is empty, not the rest of the text.
    QTest::newRow("no separator after the key") << QStringLiteral("x,\"nick") << QString();
    // The closing separator is searched for only after the key. The one that comes before the key
    // is ignored, so this row gives an empty result.
    QTest::newRow("separator only before the key")
        << QStringLiteral("\",0 then ,\"nick") << QString();
    QTest::newRow("empty value") << QStringLiteral(",\"\",0") << QString();
}

void RechargeCoreTest::extractKeyedValue()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(::extractKeyedValue(text, QStringLiteral(",\""), QStringLiteral("\",0")), value);
    // NicknameLookup::parse must agree with the shared extraction on every row.
    QCOMPARE(NicknameLookup::parse(text), value);
}

void RechargeCoreTest::carrierReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("carrier");

    // Only exactly three "|" fields are known. line() joins field 2, a space, and field 3 followed
    // by 运营商, for example "北京 移动运营商". carrier is field 3.
    QTest::newRow("known") << QStringLiteral("1380013|北京|移动") << true
                           << QStringLiteral("北京 移动运营商") << QStringLiteral("移动");
    QTest::newRow("unsupported") << QStringLiteral("暂时不支持此类号码") << false << QString()
                                 << QString();
    QTest::newRow("empty") << QString() << false << QString() << QString();
    QTest::newRow("two fields") << QStringLiteral("1380013|北京") << false << QString()
                                << QString();
    QTest::newRow("four fields") << QStringLiteral("1|2|3|4") << false << QString() << QString();
}

void RechargeCoreTest::carrierReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, known);
    QFETCH(QString, line);
    QFETCH(QString, carrier);
    const CarrierInfo info = CarrierLookup::parse(reply);
    QCOMPARE(info.known, known);
    if (known) {
        QCOMPARE(info.line(), line);
        QCOMPARE(info.carrier, carrier);
    }
}

void RechargeCoreTest::lookupAddresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mobileUrl");
    QTest::addColumn<QString>("portraitUrl");

    QTest::newRow("digits unchanged")
        << QStringLiteral("13800138000")
        << QStringLiteral("http://o:1/mobinfo.do?mobilenum=13800138000")
        << QStringLiteral("http://o:1/fcg-bin/cgi_get_portrait.fcg?uins=13800138000");
    // Digits go into the query unchanged, while & and = are percent-encoded as %26 and %3D. Both
    // lookups add their own path to the same base address.
    QTest::newRow("others encoded")
        << QStringLiteral("1&a=b") << QStringLiteral("http://o:1/mobinfo.do?mobilenum=1%26a%3Db")
        << QStringLiteral("http://o:1/fcg-bin/cgi_get_portrait.fcg?uins=1%26a%3Db");
}

void RechargeCoreTest::lookupAddresses()
{
    QFETCH(QString, typed);
    QFETCH(QString, mobileUrl);
    QFETCH(QString, portraitUrl);
    QCOMPARE(CarrierLookup::queryUrl(QStringLiteral("http://o:1"), typed), mobileUrl);
    QCOMPARE(NicknameLookup::queryUrl(QStringLiteral("http://o:1"), typed), portraitUrl);
    // lookupNumber removes the spaces inside the number as well as around it.
    QCOMPARE(CarrierLookup::lookupNumber(QStringLiteral(" 138 0013 8000 ")),
             QStringLiteral("13800138000"));
}

void RechargeCoreTest::fuelCardRules_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("matches");

    const QString petro = QStringLiteral("中国石油");
    const QString sinopec = QStringLiteral("中国石化");
    // For 中国石油, a card matches only with 16 digits starting with 9. For 中国石化, it matches only with
    // 19 digits starting with 100011. Both the length and the company must fit.
    QTest::newRow("16 from 9, 中国石油") << petro << QStringLiteral("9000000000000001") << true;
    QTest::newRow("16 from 9, 中国石化") << sinopec << QStringLiteral("9000000000000001") << false;
    QTest::newRow("15 from 9") << petro << QStringLiteral("900000000000001") << false;
    QTest::newRow("16 from 8") << petro << QStringLiteral("8000000000000001") << false;
    QTest::newRow("19 from 100011, 中国石化")
        << sinopec << QStringLiteral("1000110000000000001") << true;
    QTest::newRow("19 from 100011, 中国石油")
        << petro << QStringLiteral("1000110000000000001") << false;
    QTest::newRow("19 from 100012") << sinopec << QStringLiteral("1000120000000000001") << false;
    QTest::newRow("20 from 100011") << sinopec << QStringLiteral("10001100000000000001") << false;
}

void RechargeCoreTest::fuelCardRules()
{
    QFETCH(QString, company);
    QFETCH(QString, card);
    QFETCH(bool, matches);
    QCOMPARE(FuelCardRules::cardMatches(company, card), matches);
    // An 11-digit phone number passes and a 10-digit one fails.
    QVERIFY(FuelCardRules::phoneMatches(QStringLiteral("13800138000")));
    QVERIFY(!FuelCardRules::phoneMatches(QStringLiteral("1380013800")));
}

void RechargeCoreTest::tencentProducts()
{
    const QList<TencentProduct>& products = TencentProducts::all();
    // The list has nine rows, and the last has neither caption nor code. The Q coin code is read
    // from qCoinCode, not from this list.
    QCOMPARE(products.size(), 9);
    QCOMPARE(products.at(0).code, QStringLiteral("222309"));
    QCOMPARE(products.at(1).code, QStringLiteral("2244800"));
    QCOMPARE(products.at(3).caption, QStringLiteral("QQ黄钻10元直充"));
    QCOMPARE(products.at(3).code, QStringLiteral("222302"));
    QCOMPARE(products.at(7).code, QStringLiteral("222308"));
    QVERIFY(products.at(8).caption.isEmpty() && products.at(8).code.isEmpty());
    QCOMPARE(TencentProducts::qCoinCode(), QStringLiteral("220612"));
}

void RechargeCoreTest::gameCatalogue()
{
    const QStringList names = GameCatalogue::names();
    // names() must hold exactly NameCount entries. text() keeps its lines separated by "\r\n", 192
    // of them.
    QCOMPARE(names.size(), GameCatalogue::NameCount);
    QCOMPARE(names.first(), QStringLiteral("传奇世界2_盛大通行证_时间_"));
    QCOMPARE(names.at(191), QStringLiteral("腾讯逆战点券"));
    QCOMPARE(names.last(), QStringLiteral("芒果TV移动PC端会员"));
    QCOMPARE(GameCatalogue::text().count(QStringLiteral("\r\n")), 192);
}

QTEST_GUILESS_MAIN(RechargeCoreTest)
#include "tst_recharge_core.moc"
