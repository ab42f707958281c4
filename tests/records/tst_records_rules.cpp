// The records and account-home rules that need no window: record lines to rows, the reply
// forms, the local query checks, CSV, the settings file and the small exchanges.

#include "TestFiles.h"

#include "account/core/AvatarUploadExchange.h"
#include "account/core/MoodExchange.h"
#include "account/core/ProfileFile.h"
#include "account/core/RegistrationDays.h"
#include "account/core/SettingsFile.h"
#include "protocol/ServiceClient.h"
#include "records/core/CsvWriter.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordLine.h"
#include "records/core/RecordQueryCheck.h"
#include "records/core/RecordsQueryExchange.h"
#include "records/core/SignInRecordsExchange.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Joins fields with #<>#, the separator used between the fields of a record line and of the reply
// header and trailer.
QString line(const QStringList& fields)
{
    return fields.join(QStringLiteral("#<>#"));
}

// Builds a reply with only its text set; the other ServiceReply members keep their defaults.
ServiceReply reply(const QString& text)
{
    ServiceReply r;
    r.text = text;
    return r;
}

// A small RFC 4180 reader, independent of the writer.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // A row ends only at a CRLF outside quotes, so each row, the last included, must be closed by
    // CRLF to be returned. A bare CR or LF outside quotes stays in the cell, and inside quotes
    // every line break is kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character. A single quote ends
            // the quoted part, and any later characters still join the same cell until a comma or
            // a CRLF.
            if (c == QLatin1Char('"') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text.at(i + 1) == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    return rows;
}

} // namespace

class TestRecordsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordRows_data();
    void recordRows();
    void layouts();
    void replyForms_data();
    void replyForms();
    void orderNumberLookup();
    void dateChecks_data();
    void dateChecks();
    void orderNumber_data();
    void orderNumber();
    void csvExport();
    void registrationDays_data();
    void registrationDays();
    void moodLimit_data();
    void moodLimit();
    void signInRecords_data();
    void signInRecords();
    void avatarBody();
    void leadingNumber_data();
    void leadingNumber();
    void settingsDefaults();
    void settingsKeepOtherLines_data();
    void settingsKeepOtherLines();
    void settingsWriteFailure();
};

void TestRecordsRules::recordRows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("row"); // empty: skipped

    // A 13-field recharge line. The row keeps fields 0, 1, 2, 6, 7, 8, 9 and 10 (order number,
    // type, number, face value, cost, status and the two times) and drops fields 3, 4, 5, 11 and
    // 12.
    const QStringList recharge = {"2026121300000001",
                                  "手机充值",
                                  "13987654321",
                                  "移动",
                                  "",
                                  "话费充值",
                                  "50",
                                  "49.50",
                                  "成功",
                                  "2026-12-13 09:12:05",
                                  "2026-12-13 09:15:05",
                                  "",
                                  ""};
    QTest::newRow("recharge") << line(recharge) << QStringList{"2026121300000001",
                                                               "手机充值",
                                                               "13987654321",
                                                               "50",
                                                               "49.50",
                                                               "成功",
                                                               "2026-12-13 09:12:05",
                                                               "2026-12-13 09:15:05"};
    QStringList pending = recharge;
    pending[1] = "腾讯充值";
    // An all-zero feedback time is shown as empty. The 腾讯充值 type must still use the recharge
    // columns.
    pending[10] = "0000-00-00 00:00:00";
    QTest::newRow("recharge unanswered")
        << line(pending)
        << QStringList{"2026121300000001",    "腾讯充值", "13987654321", "50", "49.50", "成功",
                       "2026-12-13 09:12:05", ""};
    // A withdrawal takes fields 0, 1, 7, 4, 8, 9 and 12, so the amount moves ahead of the card
    // number and the remark comes last.
    QTest::newRow("withdrawal") << line({"A1", "提现", "工行", "李娜", "6222****4455", "", "",
                                         "200.00", "已到账", "2026-12-07 16:00:00", "", "",
                                         "工资卡"})
                                << QStringList{"A1",           "提现",   "200.00",
                                               "6222****4455", "已到账", "2026-12-07 16:00:00",
                                               "工资卡"};
    // An upgrade takes fields 0, 1, 7, 2, 3, 8 and 9, so the amount comes before fields 2 and 3.
    QTest::newRow("upgrade")
        << line({"A2", "升级", "个人专业版", "企业标准版", "", "", "", "600.00", "成功",
                 "2026-11-23 15:30:00"})
        << QStringList{
               "A2", "升级", "600.00", "个人专业版", "企业标准版", "成功", "2026-11-23 15:30:00"};
    // An identity check takes fields 0, 1, 2 and 4, then an empty column even though field 5 holds
    // x, then fields 7, 8, 9 and 12.
    QTest::newRow("identity check")
        << line({"A3", "身份证效验", "王芳", "", "110101199003071234", "x", "", "1.50", "成功",
                 "2026-12-12 13:22:07", "", "", "一致"})
        << QStringList{"A3",   "身份证效验",          "王芳", "110101199003071234", "", "1.50",
                       "成功", "2026-12-12 13:22:07", "一致"};
    // A bank card check fills that column from field 5, giving fields 0, 1, 2, 4, 5, 7, 8, 9 and
    // 12.
    QTest::newRow("bank card check")
        << line({"A4", "银行卡效验", "孙丽", "", "4403", "6217", "", "2.50", "成功", "t", "", "",
                 "不一致"})
        << QStringList{"A4", "银行卡效验", "孙丽", "4403", "6217", "2.50", "成功", "t", "不一致"};
    // An enterprise query puts field 5 third, leaves two columns empty and ends with the fixed
    // note 结果不保存, although the line has only ten fields.
    QTest::newRow("enterprise") << line({"A5", "企业工商查询", "", "", "", "星河科技", "", "5.00",
                                         "成功", "t"})
                                << QStringList{"A5",   "企业工商查询", "星河科技", "",          "",
                                               "5.00", "成功",         "t",        "结果不保存"};
    // A sign-in drops the type and takes fields 0, 7, 2 and 4. It then adds the fixed account 信用账户
    // and shows 成功 whatever field 8 holds.
    QTest::newRow("sign-in") << line({"A6", "签到", "手动领取", "", "PC", "", "", "0.35", "x",
                                      "2026-12-13 08:30:12"})
                             << QStringList{"A6",       "0.35", "手动领取",           "PC",
                                            "信用账户", "成功", "2026-12-13 08:30:12"};
    // A deposit takes fields 0, 7 and 5, then the fixed account 余额账户 and status 成功, then the
    // second time (field 10, not field 9), and ends with field 4.
    QTest::newRow("deposit") << line({"A7", "存入", "", "", "扫码付款", "支付宝扫码", "", "100.00",
                                      "", "t10", "t11"})
                             << QStringList{"A7",   "100.00", "支付宝扫码", "余额账户",
                                            "成功", "t11",    "扫码付款"};
    // A type with no layout gives no row.
    QTest::newRow("unknown type") << line({"A8", "转账", "x", "y"}) << QStringList{};
    // A type word counts only as a whole field; 提现 inside a longer field does not make this line a
    // withdrawal.
    QTest::newRow("type only inside a field")
        << line({"A9", "其他", "含提现字样"}) << QStringList{};
    // The search order decides: 提现 is tested before 签到.
    QTest::newRow("order decides")
        << line({"B1", "签到", "手动领取", "", "PC", "", "", "0.35", "", "t", "", "", "提现"})
        << QStringList{"B1", "签到", "0.35", "PC", "", "t", "提现"};
    // Missing fields read as empty, while the fixed account and status of a deposit are still
    // filled in.
    QTest::newRow("short line") << line({"B2", "存入"})
                                << QStringList{"B2", "", "", "余额账户", "成功", "", ""};
}

void TestRecordsRules::recordRows()
{
    QFETCH(QString, line);
    QFETCH(QStringList, row);
    const auto built = RecordLine::row(line);
    // An empty expected row means RecordLine::row must return no value.
    if (row.isEmpty()) {
        QVERIFY(!built);
        return;
    }
    QVERIFY(built);
    QCOMPARE(*built, row);
}

void TestRecordsRules::layouts()
{
    const QStringList kinds = RecordKinds::kinds();
    // There are seven kinds, the last a lookup by order number. That kind has no columns of its
    // own; orderNumberLookup shows its table taking the layout named by the reply's header line.
    QCOMPARE(kinds.size(), 7);
    QCOMPARE(kinds.first(), QStringLiteral("缴费充值记录"));
    QCOMPARE(kinds.last(), QStringLiteral("指定订单号"));
    QCOMPARE(RecordKinds::presets(),
             (QStringList{"今天", "昨天", "最近一周", "最近三十天", "自定义日期"}));
    const QList<QPair<QString, int>> columnCounts = {
        {"缴费充值记录", 8}, {"签到收入记录", 7}, {"账户充值记录", 7}, {"资金提现记录", 7},
        {"综合查询记录", 9}, {"开通升级记录", 7}, {"指定订单号", 0}};
    for (const auto& [kind, count] : columnCounts)
        QCOMPARE(RecordKinds::layout(kind).size(), count);
    // Column 1 of the 综合查询记录 layout is 90 wide.
    QCOMPARE(RecordKinds::layout("综合查询记录").at(1).width, 90);
    QCOMPARE(RecordKinds::layoutForType("宽带充值"), QStringLiteral("缴费充值记录"));
    QCOMPARE(RecordKinds::layoutForType("升级"), QStringLiteral("开通升级记录"));
    QCOMPARE(RecordKinds::layoutForType("存入"), QStringLiteral("账户充值记录"));
    // A type without a layout maps to an empty name.
    QCOMPARE(RecordKinds::layoutForType("转账"), QString());
}

void TestRecordsRules::replyForms_data()
{
    using Kind = RecordsQueryOutcome::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lines");

    const QString record = line({"A6", "签到", "手动领取", "", "PC", "", "", "0.35", "", "t"});
    // An empty reply is taken as a network failure.
    QTest::newRow("empty") << "" << int(Kind::NetworkFailure) << 0;
    // 没有找到记录 must be the whole text; with a trailing full stop it is an ordinary message.
    QTest::newRow("no records") << "没有找到记录" << int(Kind::NoRecords) << 0;
    QTest::newRow("no records inside a text") << "没有找到记录。" << int(Kind::Other) << 0;
    QTest::newRow("message") << "账户或登录密码有误" << int(Kind::Other) << 0;
    // The header line and the 查找完成 trailer are not records, so a reply holding just these two is
    // Found with zero lines.
    QTest::newRow("header and trailer") << "签到收入记录#<>#0\r\n查找完成" << int(Kind::Found) << 0;
    // Two records sit between the header and the trailer, and the trailer may carry a count after
    // #<>#.
    QTest::newRow("two records") << "签到收入记录#<>#2\r\n" + record + "\r\n" + record +
                                        "\r\n查找完成#<>#共2条"
                                 << int(Kind::Found) << 2;
    // The trailer alone, with no header, still counts as Found.
    QTest::newRow("marker alone") << "查找完成" << int(Kind::Found) << 0;
}

void TestRecordsRules::replyForms()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, lines);
    const RecordsQueryOutcome outcome = RecordsQueryExchange::judge(reply(text));
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.lines.size(), lines);
    // The reply text is kept verbatim in every outcome.
    QCOMPARE(outcome.text, text);
    // For a Found outcome, each line becomes one table row under the sign-in layout.
    if (outcome.kind == RecordsQueryOutcome::Kind::Found)
        QCOMPARE(RecordsQueryExchange::table(outcome, "签到收入记录").rows.size(), lines);
}

void TestRecordsRules::orderNumberLookup()
{
    const QString record = line({"2026120570000001", "银行卡效验", "孙丽", "", "4403", "6217", "",
                                 "2.50", "成功", "2026-12-06 17:51:03", "", "", "不一致"});
    // Here the header line names the record type rather than a kind.
    const auto outcome =
        RecordsQueryExchange::judge(reply("银行卡效验\r\n" + record + "\r\n查找完成"));
    // For the order-number kind, the layout comes from that header: 银行卡效验 belongs to 综合查询记录.
    // Column 4 holds field 5, as in the bank card row of recordRows.
    const RecordTable table = RecordsQueryExchange::table(outcome, RecordKinds::orderNumberKind());
    QCOMPARE(table.layout, QStringLiteral("综合查询记录"));
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(table.rows.first().at(4), QStringLiteral("6217"));
    // Other kinds ignore the header line.
    QCOMPARE(RecordsQueryExchange::table(outcome, "缴费充值记录").layout,
             QStringLiteral("缴费充值记录"));
    // A header type with no layout leaves the order-number table without a layout.
    const auto unknown = RecordsQueryExchange::judge(reply("转账\r\n查找完成"));
    QCOMPARE(RecordsQueryExchange::table(unknown, RecordKinds::orderNumberKind()).layout,
             QString());
}

void TestRecordsRules::dateChecks_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("refusal");
    const QDate today(2026, 12, 13);
    // With today fixed, a start 32 days back passes and one 33 days back is refused, so the month
    // limit lies between the two.
    QTest::newRow("32 days") << today.addDays(-32) << today << "";
    QTest::newRow("33 days") << today.addDays(-33) << today << "查询的日期间隔不能超过一个月";
    QTest::newRow("today only") << today << today << "";
    QTest::newRow("end tomorrow") << today.addDays(-3) << today.addDays(1)
                                  << "结束日期不能大于今日";
    QTest::newRow("start tomorrow")
        << today.addDays(1) << today.addDays(1) << "起始日期不能大于今日";
    // A start after the end raises no refusal from dates.
    QTest::newRow("start after end") << today << today.addDays(-5) << "";
}

void TestRecordsRules::dateChecks()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, refusal);
    // The current time is passed in, so the checks do not depend on the clock.
    QCOMPARE(RecordQueryCheck::dates(start, end, QDateTime(QDate(2026, 12, 13), QTime(10, 0))),
             refusal);
    // The query fields cover whole days: the start at 00:00:00 and the end at 23:59:59.
    QCOMPARE(RecordQueryCheck::startField(QDate(2017, 3, 5)),
             QStringLiteral("2017-03-05 00:00:00"));
    QCOMPARE(RecordQueryCheck::endField(QDate(2017, 3, 5)), QStringLiteral("2017-03-05 23:59:59"));
}

void TestRecordsRules::orderNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Only the 16-character number is accepted; 15 or 17 characters and empty text are refused.
    QTest::newRow("15") << "202612130000001" << false;
    QTest::newRow("16") << "2026121300000001" << true;
    QTest::newRow("17") << "20261213000000011" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRecordsRules::orderNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // orderNumber returns a refusal text, which is empty when the number is accepted.
    QCOMPARE(RecordQueryCheck::orderNumber(text).isEmpty(), accepted);
}

void TestRecordsRules::csvExport()
{
    const QStringList header = {"订单号", "备注", "号码"};
    // The rows hold a comma, quotes, a CRLF inside a cell and an empty cell, each of which must
    // survive the round trip.
    const QList<QStringList> rows = {{"2026121300000001", "工资卡,备用", "说\"是\""},
                                     {"2", "多行\r\n文本", ""},
                                     {"3", "普通", "13987654321"}};
    const QByteArray bytes = CsvWriter::write(header, rows);
    // The file starts with the UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("\"工资卡,备用\""));
    // A cell with quotes is wrapped in quotes, with each inner quote doubled.
    QVERIFY(bytes.contains("\"说\"\"是\"\"\""));
    // The three bytes of the mark are skipped before reading. Getting four rows back (the header
    // and three rows) shows that the CRLF inside 多行 stayed in its quoted cell.
    const QList<QStringList> read = readCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(read.size(), 4);
    QCOMPARE(read.first(), header);
    QCOMPARE(read.mid(1), rows);
}

void TestRecordsRules::registrationDays_data()
{
    QTest::addColumn<QString>("registeredOn");
    QTest::addColumn<qint64>("days");
    QTest::newRow("today") << "2026-12-13" << qint64(0);
    QTest::newRow("yesterday") << "2026-12-12" << qint64(1);
    QTest::newRow("a year") << "2025-12-13" << qint64(365);
    // Only the date part counts; a time, even one just before midnight, adds no day.
    QTest::newRow("with a time") << "2026-12-03 23:59:59" << qint64(10);
    // Single-digit months and days are allowed with -, /, ., : or 年月日 as separators, and eight
    // digits are allowed with no separator at all.
    QTest::newRow("slashes") << "2026/12/3" << qint64(10);
    QTest::newRow("points") << "2026.12.03" << qint64(10);
    QTest::newRow("colons") << "2026:12:03" << qint64(10);
    QTest::newRow("written") << "2026年12月3日" << qint64(10);
    QTest::newRow("eight digits") << "20261203" << qint64(10);
    // This counts 26 days left in January, 303 for February to November and 13 in December, which
    // makes 342.
    QTest::newRow("single digits with a time") << "2026-1-5 08:00" << qint64(342);
    // The separators must be the same throughout. A mix, an impossible day or no date at all gives
    // 0, the same result as registering today.
    QTest::newRow("mixed separators") << "2026-12/03" << qint64(0);
    QTest::newRow("no such day") << "2026-02-30" << qint64(0);
    QTest::newRow("no date") << "未知" << qint64(0);
}

void TestRecordsRules::registrationDays()
{
    QFETCH(QString, registeredOn);
    QFETCH(qint64, days);
    // Today is passed in, so the count does not depend on the clock.
    QCOMPARE(RegistrationDays::count(registeredOn, QDate(2026, 12, 13)), days);
}

void TestRecordsRules::moodLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // The limit behaves as 100 units, where an ASCII character costs one and 中 costs two. So 100
    // ASCII characters or 50 of 中 pass, and one more of either fails.
    QTest::newRow("100 ASCII") << QString(100, QLatin1Char('a')) << true;
    QTest::newRow("101 ASCII") << QString(101, QLatin1Char('a')) << false;
    QTest::newRow("50 Chinese") << QString(50, QChar(0x4E2D)) << true;
    QTest::newRow("51 Chinese") << QString(51, QChar(0x4E2D)) << false;
    // Empty text is refused.
    QTest::newRow("empty") << QString() << false;
}

void TestRecordsRules::moodLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(MoodExchange::acceptable(text), accepted);
}

void TestRecordsRules::signInRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("records");
    using Kind = SignInRecordsOutcome::Kind;
    QStringList entries;
    // Nine entries, each order#method#device#amount#time, are joined with *&*. Entry i falls on
    // day i, written with two digits.
    for (int i = 1; i <= 9; ++i)
        entries << QStringLiteral("Q%1#手动领取#PC#0.35#2026-12-%2 08:30:12")
                       .arg(i)
                       .arg(i, 2, 10, QLatin1Char('0'));
    // The header fields are 成功, the count, two further numbers, the best-day note and the entries.
    QTest::newRow("nine") << "成功#<>#9#<>#3.15#<>#0.50#<>#2026-12-01#<>#" + entries.join("*&*")
                          << int(Kind::Loaded) << 9;
    // No entries is still Loaded, with zero records.
    QTest::newRow("none") << "成功#<>#0#<>#0#<>#0#<>#无#<>#无记录" << int(Kind::Loaded) << 0;
    // A success reply with fewer header fields is not Loaded.
    QTest::newRow("short success") << "成功#<>#9#<>#3.15" << int(Kind::Other) << 0;
    QTest::newRow("refused") << "账户或登录密码有误" << int(Kind::Other) << 0;
    QTest::newRow("empty") << "" << int(Kind::NetworkFailure) << 0;
}

void TestRecordsRules::signInRecords()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, records);
    const SignInRecordsOutcome outcome = SignInRecordsExchange::judge(reply(text));
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.records.size(), records);
    if (records > 0) {
        // count is the number taken from the header, not a count of the entries.
        QCOMPARE(outcome.count, 9);
        QCOMPARE(outcome.bestDayNote, QStringLiteral("2026-12-01"));
        // Each entry is reordered as order, date, amount, method and device, then the fixed
        // account 信用账户, the time cut to hours and minutes, and 成功.
        QCOMPARE(outcome.records.first().cells(),
                 (QStringList{"Q1", "2026-12-01", "0.35", "手动领取", "PC", "信用账户", "08:30",
                              "成功"}));
    }
}

void TestRecordsRules::avatarBody()
{
    // 3, 4 and 5 bytes: a length that is a multiple of three has no padding.
    QCOMPARE(AvatarUploadExchange::body("demo2", "pw", QByteArray("\xFF\xD8\xFF", 3)),
             QStringLiteral("zb_#<>#demo2#<>#pw#<>#/9j/"));
    // The body joins zb_, the account, the password and the base64 of the image with #<>#. Four
    // bytes aaaa encode to YWFhYQ==, with two padding characters.
    QVERIFY(AvatarUploadExchange::body("demo2", "pw", QByteArray(4, 'a')).endsWith("=="));
    // With five bytes, aaa gives YWFh and the last two give YWE=, with one padding character.
    QVERIFY(AvatarUploadExchange::body("demo2", "pw", QByteArray(5, 'a')).endsWith("YWE="));
    // Empty image data still leaves three separators, the last one followed by nothing.
    QCOMPARE(AvatarUploadExchange::body("demo2", "pw", QByteArray()).count(QStringLiteral("#<>#")),
             3);
    // Only the exact text 成功 means stored; 成功了 does not.
    QCOMPARE(int(AvatarUploadExchange::judge(reply("成功")).kind),
             int(AvatarUploadOutcome::Kind::Stored));
    QCOMPARE(int(AvatarUploadExchange::judge(reply("成功了")).kind),
             int(AvatarUploadOutcome::Kind::NotStored));
}

void TestRecordsRules::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::newRow("plain") << "15790320" << quint32(15790320);
    QTest::newRow("blanks and tail") << "  255abc" << quint32(255);
    // Leading blanks and a plus sign are skipped, and reading stops at the first non-digit.
    QTest::newRow("plus") << "+12" << quint32(12);
    // A minus sign wraps in 32 bits, so -1 becomes 0xFFFFFFFF, that is 2^32 - 1.
    QTest::newRow("minus one") << "-1" << quint32(0xFFFFFFFF);
    // Without digits the result is 0.
    QTest::newRow("no digits") << "red" << quint32(0);
    QTest::newRow("sign only") << "-" << quint32(0);
    QTest::newRow("empty") << "" << quint32(0);
}

void TestRecordsRules::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QCOMPARE(SettingsFile::leadingNumber(text), value);
}

void TestRecordsRules::settingsDefaults()
{
    QTemporaryDir dir;
    // The program folder is an empty temporary folder, so no settings file exists and both reads
    // give the default colours.
    SettingsFile::setProgramFolder(dir.path());
    QCOMPARE(SettingsFile::readSettings(), AppearanceColours());
    QCOMPARE(SettingsFile::readDefaults(), AppearanceColours());
    // The encoding is told by the bytes: GBK unless they are valid UTF-8.
    const QByteArray gbk = QStringEncoder("GBK").encode(QStringLiteral("[用户]\r\n名=张三\r\n"));
    // GBK bytes for Chinese text are not valid UTF-8, so the file is read as GBK and the value
    // still decodes.
    QVERIFY(!ProfileFile(gbk).isUtf8());
    QCOMPARE(ProfileFile(gbk).value(QStringLiteral("用户"), QStringLiteral("名")),
             QStringLiteral("张三"));
    QVERIFY(ProfileFile(QStringLiteral("[用户]\r\n名=张三\r\n").toUtf8()).isUtf8());
    // bt and xq are keys of the [tj] section. bt=255 sets the header background, xq=abc gives mood
    // 0 through leadingNumber, and keys left out keep their defaults.
    TestFiles::write(SettingsFile::programSettingsPath(), "[tj]\r\nbt=255\r\nxq=abc\r\n");
    const AppearanceColours colours = SettingsFile::readSettings();
    QCOMPARE(colours.headerBackground, quint32(255));
    QCOMPARE(colours.mood, quint32(0));
    QCOMPARE(colours.headerText, AppearanceColours().headerText);
    // The program folder is cleared so no later test reads from the removed temporary folder.
    SettingsFile::setProgramFolder({});
}

void TestRecordsRules::settingsKeepOtherLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray gbkComment =
        QByteArray("; ") + QStringEncoder("GBK").encode(QStringLiteral("颜色设置"));
    // Only the [tj] section changes. bt is updated where it stands, the unknown key other=7 stays,
    // and the missing keys follow it before the blank line. The GBK comment and the other sections
    // keep their bytes.
    QTest::newRow("other sections around")
        << QByteArray("[main]\r\nname=x\r\n" + gbkComment +
                      "\r\n[tj]\r\nbt=1\r\nother=7\r\n\r\n[tail]\r\nk=v")
        << QByteArray("[main]\r\nname=x\r\n" + gbkComment +
                      "\r\n[tj]\r\nbt=255\r\nother=7\r\nbtwb=2\r\nbxnr=3\r\ntsshu=4\r\nyhm=5\r\nxq="
                      "6\r\n\r\n[tail]\r\nk=v");
    // Without a [tj] section, one is appended at the end, using the LF line ends the file already
    // has.
    QTest::newRow("no section, LF ends")
        << QByteArray("[a]\nk=1\n")
        << QByteArray("[a]\nk=1\n[tj]\nbt=255\nbtwb=2\nbxnr=3\ntsshu=4\nyhm=5\nxq=6\n");
    // Section and key names match regardless of case. [TJ] keeps its spelling, BT=9 is replaced by
    // bt=255, the last line gets its line end, and the byte order mark stays.
    QTest::newRow("UTF-8 stays UTF-8")
        << QByteArray("\xEF\xBB\xBF[用户]\r\n名=张\r\n[TJ]\r\nBT=9")
        << QByteArray("\xEF\xBB\xBF[用户]\r\n名=张\r\n[TJ]\r\nbt=255\r\nbtwb=2\r\nbxnr=3\r\ntsshu="
                      "4\r\nyhm=5\r\nxq=6\r\n");
    // With no file, the section is written alone with CRLF line ends.
    QTest::newRow("no file")
        << QByteArray()
        << QByteArray("[tj]\r\nbt=255\r\nbtwb=2\r\nbxnr=3\r\ntsshu=4\r\nyhm=5\r\nxq=6\r\n");
}

void TestRecordsRules::settingsKeepOtherLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    // The folder is created when missing.
    const QString path = dir.filePath(QStringLiteral("configure/配置.ini"));
    if (!before.isEmpty())
        TestFiles::write(path, before);
    AppearanceColours colours;
    // A distinct value per colour shows which key each one is written under: bt, btwb, bxnr,
    // tsshu, yhm and xq, in that order.
    colours.headerBackground = 255;
    colours.headerText = 2;
    colours.bodyText = 3;
    colours.highlightText = 4;
    colours.userName = 5;
    colours.mood = 6;
    QVERIFY(SettingsFile::write(path, colours));
    QCOMPARE(TestFiles::read(path), after);
    // Reading the file back gives the same colours.
    QCOMPARE(SettingsFile::read(path), colours);
    if (!before.isEmpty())
        QCOMPARE(ProfileFile(TestFiles::read(path)).value("main", "NAME", "?"),
                 before.startsWith("[main]") ? "x" : "?");
}

void TestRecordsRules::settingsWriteFailure()
{
    QTemporaryDir dir;
    // A plain file where the folder should be: nothing can be written.
    TestFiles::write(dir.filePath("configure"), "not a folder");
    // write reports the failure by returning false.
    QVERIFY(!SettingsFile::write(dir.filePath(QStringLiteral("configure/配置.ini")),
                                 AppearanceColours()));
}

QTEST_GUILESS_MAIN(TestRecordsRules)
#include "tst_records_rules.moc"
