// The verification core without views: the query exchange's reply forms, the photo
// field, the ID information page scraper and its address, the enterprise record and the
// three-element result texts, and the tool page table.
#include "protocol/GbkText.h"
#include "protocol/ServiceClient.h"
#include "verify/core/EnterpriseFieldMap.h"
#include "verify/core/IdInfoLookup.h"
#include "verify/core/QueryKinds.h"
#include "verify/core/QueryResultText.h"
#include "verify/core/ToolPageTable.h"
#include "verify/core/VerifyQueryExchange.h"

#include <QSet>
#include <QtTest>

using Kind = VerifyQueryOutcome::Kind;
// Registers the outcome kind with Qt's meta-type system, so replies_data can use it as a QTest
// column type.
Q_DECLARE_METATYPE(VerifyQueryOutcome::Kind)

namespace {

// Wraps the given rows in a minimal results page and encodes it as GBK. The scraper then gets
// bytes in the same encoding as the served page, not UTF-8.
QByteArray idPage(const QString& cells)
{
    return GbkText::encode(QStringLiteral("<html><body><table>") + cells +
                           QStringLiteral("</table></body></html>"));
}

// Builds one table row in the page's layout: the caption in a tdc cell and the value in a tdc2
// cell, ending with CRLF.
QString cell(const QString& caption, const QString& value)
{
    return QStringLiteral("<tr><td class=\"tdc\">") + caption +
           QStringLiteral("</td><td class=\"tdc2\">") + value + QStringLiteral("</td></tr>\r\n");
}

// These captions carry the non-breaking-space entities used in the page markup, so the scraper
// must find them exactly as written there.
const QString Gender = QStringLiteral("性&nbsp;&nbsp;&nbsp;&nbsp;别：");
const QString Birth = QStringLiteral("出生日期：");
const QString Place = QStringLiteral("发&nbsp;证&nbsp;地：");

} // namespace

class VerifyCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestFields();
    void replies_data();
    void replies();
    void photoField_data();
    void photoField();
    void failureTexts();
    void idPageAddress();
    void lookupLength_data();
    void lookupLength();
    void scrape_data();
    void scrape();
    void enterpriseRecord();
    void resultBlocks();
    void toolTable();
};

// Fields come out in a fixed order: account, login password, pay password, the kind's display
// name, then the query values unchanged. A phone query with three values therefore sends seven
// fields.
void VerifyCoreTest::requestFields()
{
    QCOMPARE(VerifyQueryExchange::requestFields(
                 QStringLiteral("demo3"), QStringLiteral("pw"), QStringLiteral("pay"),
                 QueryKinds::phone(),
                 {QStringLiteral("张三"), QStringLiteral("ID"), QStringLiteral("139")}),
             (QStringList{QStringLiteral("demo3"), QStringLiteral("pw"), QStringLiteral("pay"),
                          QStringLiteral("手机号查询"), QStringLiteral("张三"),
                          QStringLiteral("ID"), QStringLiteral("139")}));
    // All four kinds go to this one script; the kind travels as the fourth request field.
    QCOMPARE(VerifyQueryExchange::script(), QStringLiteral("bianminchaxun.php"));
}

// Each row gives a query kind, a raw reply and what judge should take from it. Reply fields are
// split on the #<># separator, and outcome fields a row does not use must stay empty or zero.
void VerifyCoreTest::replies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<Kind>("expected");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("balance");

    const QString id = QueryKinds::idCard();
    const QString phone = QueryKinds::phone();
    const QString bank = QueryKinds::bankCard();
    const QString firm = QueryKinds::enterprise();
    // An empty reply means nothing usable arrived, so it is judged a network failure rather than
    // any verdict.
    QTest::newRow("empty") << id << "" << Kind::NetworkFailure << ""
                           << "" << 0.0;
    // The same three failure forms are tried for every kind. A bare 失败 means a wrong pay password.
    // 查询失败 carries the error code in its second field. 失败 followed by another field splits by
    // kind.
    for (const QString& kind : {id, phone, bank, firm}) {
        const QByteArray name = kind.toUtf8();
        QTest::newRow(("wrong pay password " + name).constData())
            << kind << "失败" << Kind::WrongPayPassword << ""
            << "" << 0.0;
        QTest::newRow(("query failed " + name).constData())
            << kind << "查询失败#<>#2002" << Kind::QueryFailed << ""
            << "2002" << 0.0;
        // For the phone, bank and enterprise kinds, two fields read as verdict then balance, so 失败
        // becomes a Result verdict. A balance that is not a number, like x, leaves the balance at
        // 0.0. For the ID kind this reply fits no known form and is Other.
        QTest::newRow(("失败 with more fields " + name).constData())
            << kind << "失败#<>#x" << (kind == id ? Kind::Other : Kind::Result)
            << (kind == id ? "" : "失败") << "" << 0.0;
    }
    // The ID match reply has three fields: verdict, photo data and balance. The balance is read
    // from the third field, so 498.00 gives 498.0.
    QTest::newRow("id match") << id << "一致#<>#R0lGODlh#<>#498.00" << Kind::IdMatch << "一致"
                              << "" << 498.0;
    // The verdict stands without the balance; the balance is then left alone.
    QTest::newRow("id match without balance") << id << "一致#<>#R0lGODlh" << Kind::IdMatch << "一致"
                                              << "" << 0.0;
    // ID verdicts other than a match arrive as a single field and carry no balance.
    QTest::newRow("id mismatch") << id << "不一致" << Kind::IdVerdict << "不一致"
                                 << "" << 0.0;
    QTest::newRow("id unknown") << id << "无此身份证号码" << Kind::IdVerdict << "无此身份证号码"
                                << "" << 0.0;
    // A single-field ID reply that is not one of the known verdicts is Other, and no verdict is
    // copied from it.
    QTest::newRow("id other") << id << "信用点余额不足" << Kind::Other << ""
                              << "" << 0.0;
    // Phone and bank results are verdict then balance. The verdict is kept whole, including any
    // bracketed text after it.
    QTest::newRow("phone result") << phone << "三要素一致#<>#1498.5" << Kind::Result << "三要素一致"
                                  << "" << 1498.5;
    QTest::newRow("bank result") << bank << "三要素一致(开户行：中国工商银行)#<>#3" << Kind::Result
                                 << "三要素一致(开户行：中国工商银行)"
                                 << "" << 3.0;
    // One field with no separator is too short for a phone result, so it falls to Other.
    QTest::newRow("phone too short") << phone << "当前级别不能使用该功能" << Kind::Other << ""
                                     << "" << 0.0;
    // The enterprise record contains commas and quotes but no separator, so it is kept as one
    // verdict string for EnterpriseFieldMap to parse.
    QTest::newRow("enterprise record") << firm << "regNo:\"1\",frName:\"李\"#<>#10.00"
                                       << Kind::Result << "regNo:\"1\",frName:\"李\""
                                       << "" << 10.0;
    QTest::newRow("enterprise too short") << firm << "regNo:1" << Kind::Other << ""
                                          << "" << 0.0;
}

// Beyond the row's checks, the raw reply is kept in outcome.text for every row. A reply marked
// refused is judged Refused for every kind, whatever its text.
void VerifyCoreTest::replies()
{
    QFETCH(QString, kind);
    QFETCH(QString, reply);
    QFETCH(Kind, expected);
    QFETCH(QString, verdict);
    QFETCH(QString, code);
    QFETCH(double, balance);
    ServiceReply answer;
    answer.text = reply;
    const VerifyQueryOutcome outcome = VerifyQueryExchange::judge(kind, answer);
    QCOMPARE(outcome.kind, expected);
    QCOMPARE(outcome.verdict, verdict);
    QCOMPARE(outcome.errorCode, code);
    QCOMPARE(outcome.creditBalance, balance);
    QCOMPARE(outcome.text, reply);

    ServiceReply refused;
    refused.refused = true;
    QCOMPARE(VerifyQueryExchange::judge(kind, refused).kind, Kind::Refused);
}

void VerifyCoreTest::photoField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");

    // These twelve bytes are chosen so that their Base64 form contains a slash; the next line
    // checks this before escaping.
    const QByteArray gif = QByteArray("GIF89a\xff\xff\xff\x01\x00\x3b", 12);
    QString escaped = QString::fromLatin1(gif.toBase64());
    QVERIFY(escaped.contains(QLatin1Char('/')));
    // Replies escape each slash as backslash-slash, so decodePhoto must drop the backslashes
    // before it decodes the Base64.
    escaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
    QTest::newRow("backslashes") << escaped << gif;
    // The second insert is at an earlier position than the first, so both land where intended in
    // the original text. CRLF goes after eight characters and two blanks after four, and the
    // decoder must skip both.
    QTest::newRow("line breaks and blanks")
        << QString(escaped).insert(8, QStringLiteral("\r\n")).insert(4, QStringLiteral("  "))
        << gif;
    QTest::newRow("not base64") << QStringLiteral("****") << QByteArray();
    // Dropping three characters leaves a length that is not a whole number of Base64 groups, so
    // the photo is rejected rather than partly decoded.
    QTest::newRow("cut short") << escaped.left(escaped.size() - 3) << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
    // In integer arithmetic 2*1024*1024/3 is 699050. Times 4 plus 8 gives 2796208 characters,
    // which would decode to 2097156 bytes, just over 2 MiB, so decodePhoto returns empty.
    QTest::newRow("over 2 MB") << QString(2 * 1024 * 1024 / 3 * 4 + 8, QLatin1Char('A'))
                               << QByteArray();
}

void VerifyCoreTest::photoField()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QCOMPARE(VerifyQueryExchange::decodePhoto(field), bytes);
}

// The three person kinds end their texts with 错误代码, while the enterprise text ends without it.
void VerifyCoreTest::failureTexts()
{
    QCOMPARE(QueryKinds::failureText(QueryKinds::idCard()),
             QStringLiteral("查询失败：姓名或身份证号码不正确,错误代码"));
    QCOMPARE(QueryKinds::failureText(QueryKinds::phone()),
             QStringLiteral("查询失败：机主姓名、身份证号码或手机号码不正确,错误代码"));
    QCOMPARE(QueryKinds::failureText(QueryKinds::bankCard()),
             QStringLiteral("查询失败：银行卡号、身份证号码或持卡人姓名不正确,错误代码"));
    QCOMPARE(QueryKinds::failureText(QueryKinds::enterprise()),
             QStringLiteral("查询失败：信息有误或无记录"));
    QCOMPARE(QueryKinds::failureTitle(), QStringLiteral("本次查询不扣费"));
}

void VerifyCoreTest::idPageAddress()
{
    // The host is given without a trailing slash and the path supplies one. The fixed B1 item
    // always follows userid, and its value is already percent-encoded.
    QCOMPARE(IdInfoLookup::queryUrl(QStringLiteral("http://127.0.0.1:9524"),
                                    QStringLiteral("11010519850612301X")),
             QStringLiteral("http://127.0.0.1:9524/idsearch/"
                            "index.asp?action=idcard&userid=11010519850612301X&B1=%B2%E9+%D1%AF"));
    // Nothing typed can add a query item or cut the query short.
    QCOMPARE(
        IdInfoLookup::queryUrl(QStringLiteral("http://h"), QStringLiteral("1&B1=x#y 张")),
        QStringLiteral("http://h/idsearch/"
                       "index.asp?action=idcard&userid=1%26B1%3Dx%23y%20%D5%C5&B1=%B2%E9+%D1%AF"));
}

// Only the two ID lengths, 15 and 18, are accepted; the lengths on either side of them are
// rejected.
void VerifyCoreTest::lookupLength_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("15") << "110105850612301" << true;
    QTest::newRow("16") << "1101058506123012" << false;
    QTest::newRow("17") << "11010519850612301" << false;
    QTest::newRow("18") << "11010519850612301X" << true;
    QTest::newRow("19") << "11010519850612301XX" << false;
    // Length counts GBK bytes: 16 digits and one Chinese character make 18.
    QTest::newRow("gbk bytes") << "1101051985061230张" << true;
}

void VerifyCoreTest::lookupLength()
{
    QFETCH(QString, number);
    QFETCH(bool, accepted);
    QCOMPARE(IdInfoLookup::hasLookupLength(number), accepted);
}

// A page counts as found only with exactly three value cells. With two or four, matches still
// reports the count, but every field stays empty.
void VerifyCoreTest::scrape_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("matches");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("place");

    const QString three = cell(Gender, QStringLiteral("男")) +
                          cell(Birth, QStringLiteral("1990年01月02日")) +
                          cell(Place, QStringLiteral("北京市朝阳区"));
    // The scraped birth date loses its final character, the 日 after the day.
    QTest::newRow("three values") << idPage(three) << 3 << "男"
                                  << "1990年01月02"
                                  << "北京市朝阳区";
    QTest::newRow("two values") << idPage(cell(Gender, QStringLiteral("女")) +
                                          cell(Birth, QStringLiteral("1990年01月02日")))
                                << 2 << ""
                                << ""
                                << "";
    QTest::newRow("four values") << idPage(three +
                                           cell(QStringLiteral("备注："), QStringLiteral("无")))
                                 << 4 << ""
                                 << ""
                                 << "";
    // With the place caption missing, gender and birth are still read from three cells. The place
    // stays empty, because it is taken only after its own caption and not by position.
    QTest::newRow("no place marker")
        << idPage(cell(Gender, QStringLiteral("女")) +
                  cell(Birth, QStringLiteral("2001年12月31日")) +
                  cell(QStringLiteral("籍贯："), QStringLiteral("上海市")))
        << 3 << "女"
        << "2001年12月31"
        << "";
    // A tdc2 cell holding only a line break is not counted, so the three real values still match.
    QTest::newRow("empty cell is no value")
        << idPage(three + QStringLiteral("<td class=\"tdc2\">\n</td>")) << 3 << "男"
        << "1990年01月02"
        << "北京市朝阳区";
    // The 50 bytes after the marker end inside a long place name: no half character.
    QTest::newRow("long place")
        << idPage(
               cell(Gender, QStringLiteral("男")) + cell(Birth, QStringLiteral("1990年01月02日")) +
               cell(Place, QStringLiteral("1新疆维吾尔自治区伊犁哈萨克自治州察布查尔锡伯自治县")))
        << 3 << "男"
        << "1990年01月02"
        << "1新疆维吾尔自治区伊犁哈萨克自治州察布查尔锡伯自治";
    // An empty page yields zero matches and empty fields rather than an error.
    QTest::newRow("nothing") << QByteArray() << 0 << ""
                             << ""
                             << "";
}

// found() must be true exactly when three values matched, for every row.
void VerifyCoreTest::scrape()
{
    QFETCH(QByteArray, page);
    QFETCH(int, matches);
    QFETCH(QString, gender);
    QFETCH(QString, birth);
    QFETCH(QString, place);
    const IdBasicInfo info = IdInfoLookup::scrape(page);
    QCOMPARE(info.matches, matches);
    QCOMPARE(info.found(), matches == 3);
    QCOMPARE(info.gender, gender);
    QCOMPARE(info.birthDate, birth);
    QCOMPARE(info.issuingPlace, place);
}

void VerifyCoreTest::enterpriseRecord()
{
    // Values in quotes, no cancelDate:, regOrg: last with no comma after it.
    const QString record =
        QStringLiteral("enterpriseName:\"远航科技\",frName:\"张明远\",regNo:\"110105012345678\","
                       "regCap:\"500\",regCapCur:\"人民币\","
                       "esDate:\"2012-05-18\",openFrom:\"2012-05-18\",openTo:\"2042-05-17\","
                       "enterpriseType:\"有限责任公司\","
                       "enterpriseStatus:\"在营\",revokeDate:\"\",address:\"朝阳区\",abuItem:"
                       "\"无\",cbuItem:\"技术开发\","
                       "operateScope:\"技术咨询\",industryPhyName:\"科技\",regOrg:\"朝阳局\"");
    // Each of the 18 rows is CRLF, three blanks, caption, full-width colon and value, then CRLF.
    // cancelDate is absent and revokeDate is empty, so both dates are blank. regOrg, the last key
    // with no comma after its value, also comes out blank.
    const QString expected =
        QStringLiteral("\r\n   企业名称：远航科技\r\n\r\n   法人姓名：张明远\r\n\r\n   "
                       "工商注册号：110105012345678\r\n\r\n"
                       "   注册资金(单位:万元)：500\r\n\r\n   注册币种：人民币\r\n\r\n   "
                       "开业日期：2012-05-18\r\n\r\n"
                       "   经营期限自：2012-05-18\r\n\r\n   经营期限至：2042-05-17\r\n\r\n   "
                       "企业(机构)类型：有限责任公司\r\n\r\n"
                       "   经营状态：在营\r\n\r\n   注销日期：\r\n\r\n   吊销日期：\r\n\r\n   "
                       "注册地址：朝阳区\r\n\r\n"
                       "   许可经营项目：无\r\n\r\n   一般经营项目：技术开发\r\n\r\n   "
                       "经营(业务)范围：技术咨询\r\n\r\n"
                       "   经营(业务)范围及方式：科技\r\n\r\n   发证机关：\r\n");
    QCOMPARE(EnterpriseFieldMap::resultText(record), expected);
    // The field map has exactly 18 rows, one for each caption in the expected text.
    QCOMPARE(EnterpriseFieldMap::rows().size(), 18);
}

void VerifyCoreTest::resultBlocks()
{
    // The phone block prints owner name, ID number and phone number, then a fixed status of 成功,
    // then the verdict passed in. It uses four-space indents and has no trailing line break.
    QCOMPARE(QueryResultText::phone(QStringLiteral("张明远"), QStringLiteral("ID1"),
                                    QStringLiteral("13912345678"), QStringLiteral("一致")),
             QStringLiteral("\r\n    机主姓名：张明远\r\n\r\n    身份证号：ID1\r\n\r\n    "
                            "手机号码：13912345678\r\n\r\n"
                            "    查询状态：成功\r\n\r\n    效验结果：一致"));
    // The bank block takes and prints the card number before the ID number, in the same layout as
    // the phone block.
    QCOMPARE(
        QueryResultText::bankCard(QStringLiteral("李晓燕"), QStringLiteral("6217"),
                                  QStringLiteral("ID2"), QStringLiteral("一致")),
        QStringLiteral(
            "\r\n    持卡人姓名：李晓燕\r\n\r\n    银行卡号：6217\r\n\r\n    身份证号：ID2\r\n\r\n"
            "    查询状态：成功\r\n\r\n    效验结果：一致"));
}

// The table has 57 entries, the last of which, 等待添加, is a placeholder. The loop stops one short of
// the end: each of the other 56 must have a slug, and all 56 slugs must differ.
void VerifyCoreTest::toolTable()
{
    const auto& items = ToolPageTable::items();
    QCOMPARE(items.size(), 57);
    QCOMPARE(items.first().name, QStringLiteral("二维码生成器"));
    QCOMPARE(items.at(44).name, QStringLiteral("MD5加解密"));
    QCOMPARE(items.last().name, QStringLiteral("等待添加"));
    QSet<QString> slugs;
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        QVERIFY2(!items.at(i).slug.isEmpty(), qPrintable(items.at(i).name));
        slugs.insert(items.at(i).slug);
    }
    QCOMPARE(slugs.size(), 56); // one page per tool
    // A trailing slash on the base does not double up; the base and the tools path are joined with
    // a single slash.
    QCOMPARE(ToolPageTable::pageAddress(QStringLiteral("http://127.0.0.1:9524/"),
                                        QStringLiteral("MD5加解密")),
             QStringLiteral("http://127.0.0.1:9524/tools/md5/"));
    // The start page is the page of the first item, the QR code generator.
    QCOMPARE(ToolPageTable::startPageAddress(QStringLiteral("http://t")),
             QStringLiteral("http://t/tools/qrcode/"));
    // Neither the placeholder nor a name that matches no item, such as the partial 快递, has an
    // address; both give an empty string.
    QVERIFY(ToolPageTable::pageAddress(QStringLiteral("http://t"), QStringLiteral("等待添加"))
                .isEmpty());
    QVERIFY(
        ToolPageTable::pageAddress(QStringLiteral("http://t"), QStringLiteral("快递")).isEmpty());
}

QTEST_GUILESS_MAIN(VerifyCoreTest)
#include "tst_verify_core.moc"
