// The demo service's records query, mood text and avatar upload, started in-process on free
// ports with a fresh seeded database and spoken to with the client's own service client.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "data/RecordsSeed.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/FundsLedger.h"
#include "stores/MembershipStore.h"

#include "account/core/AvatarUploadExchange.h"
#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/RequestFrame.h"
#include "protocol/ServiceClient.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordLine.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace {

// Sent as the login password for every account these tests query, whether through the client or
// straight to the script.
const QString Login = DemoSeed::loginPassword();

// Keeps only the record lines of a reply by dropping its first line (the header) and its last (the
// trailer). For example, "h\r\nA\r\nB\r\n查找完成" splits into four parts and gives A and B. A
// one-line message such as "没有找到记录", or a header with only a trailer, gives an empty list.
QStringList recordLines(const QString& reply)
{
    const QStringList lines = reply.split(QStringLiteral("\r\n"));
    return lines.size() > 2 ? lines.mid(1, lines.size() - 2) : QStringList();
}

// Encodes a solid-colour image in memory, in the given Qt image format at quality 90. If the
// format cannot be written, the bytes stay empty.
QByteArray picture(const char* format, int width = 100, int height = 100)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 136, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

} // namespace

// QtTest calls initTestCase once, so every slot shares one server and one seeded database. Orders,
// queries, moods and avatars written by one slot stay there for the slots that follow. Data rows
// also run in their listed order.
class TestRecordsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyKindOfDemo2_data();
    void everyKindOfDemo2();
    void presetsAndRanges_data();
    void presetsAndRanges();
    void orderNumbers();
    void newOrderIsListed();
    void newQueryIsListed();
    void typedTextKeepsItsRecordType_data();
    void typedTextKeepsItsRecordType();
    void newTopUpAndUpgradeAreListed();
    void tenThousandRecords();
    void mood_data();
    void mood();
    void avatar_data();
    void avatar();

private:
    // Blocks until the reply arrives and returns only its text, so each test reads like plain
    // sequential code.
    QString call(const QString& script, const QStringList& fields);
    // Fills the seven fields of chaxun.php in order: account, password, kind, preset, start, end,
    // order number. An empty start or end becomes the start or end of today.
    QString query(const QString& account, const QString& kind, const QString& preset,
                  const QString& start = {}, const QString& end = {}, const QString& order = {});

    // Declared before m_database, so the directory is removed only after the database in it has
    // been destroyed. Members are destroyed in reverse order.
    QTemporaryDir m_dir;
    DemoDatabase m_database;
    DemoServer* m_server = nullptr;
    ServiceClient* m_client = nullptr;
};

QString TestRecordsService::call(const QString& script, const QStringList& fields)
{
    // Posted as built, so the service also meets texts the client refuses to send (a line
    // break): another client could send them.
    return QCoro::waitFor(m_client->postRaw(script, RequestFrame::build(fields))).text;
}

QString TestRecordsService::query(const QString& account, const QString& kind,
                                  const QString& preset, const QString& start, const QString& end,
                                  const QString& order)
{
    // Taken from the real clock here, unlike the view tests, so the whole-day bounds match the
    // server's idea of today.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return call(QStringLiteral("chaxun.php"),
                {account, Login, kind, preset, start.isEmpty() ? today + " 00:00:00" : start,
                 end.isEmpty() ? today + " 23:59:59" : end, order});
}

// Logging is switched off first so the servers run quietly. The zero ports leave the choice of
// ports to the server, which is why the client URL is built from servicePort() only after listen()
// succeeds.
void TestRecordsService::initTestCase()
{
    RequestLog::setEnabled(false);
    QVERIFY(m_dir.isValid());
    QVERIFY2(DemoSeed::open(m_database, m_dir.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(m_database.errorString()));
    m_server = new DemoServer(&m_database, this);
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    auto* transport = new HttpTransport(this);
    m_client = new ServiceClient(
        transport, QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort()), this);
}

// Each row gives a record kind and the exact set of types that demo2's last thirty days must show
// under it.
void TestRecordsService::everyKindOfDemo2_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("recharge") << "缴费充值记录" << QStringList{"手机充值", "流量充值", "油卡充值",
                                                               "腾讯充值", "固话充值", "宽带充值"};
    QTest::newRow("sign-in") << "签到收入记录" << QStringList{"签到"};
    QTest::newRow("top-up") << "账户充值记录" << QStringList{"存入"};
    QTest::newRow("withdrawal") << "资金提现记录" << QStringList{"提现"};
    QTest::newRow("queries") << "综合查询记录"
                             << QStringList{"身份证效验", "手机号效验", "银行卡效验",
                                            "企业工商查询"};
    QTest::newRow("levels") << "开通升级记录" << QStringList{"开通"};
}

void TestRecordsService::everyKindOfDemo2()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, types);
    const QString reply = query("demo2", kind, "最近三十天");
    QVERIFY2(reply.contains("查找完成"), qPrintable(reply));
    const QStringList lines = recordLines(reply);
    QSet<QString> seen;
    // The starting value compares above any "yyyy-MM-dd hh:mm:ss" text, so the first line always
    // passes the order check. Plain string comparison orders these fixed-width timestamps
    // correctly.
    QString previousTime = QStringLiteral("9999");
    for (const QString& line : lines) {
        const ReplyFields fields(line);
        QCOMPARE(fields.count(), 13);
        QCOMPARE(fields.text(1).size(), 16);
        // The client's own type search finds the record's type, and it fills a row.
        QCOMPARE(RecordLine::typeOf(line), fields.text(2));
        QVERIFY(RecordLine::row(line));
        seen.insert(fields.text(2));
        // Lines must come newest first by field 10, except lines of type "存入", which this check
        // does not hold to that order.
        QVERIFY(fields.text(10) <= previousTime || fields.text(2) == "存入");
        previousTime = fields.text(10);
    }
    // Set equality: each expected type must appear and no other type may. A kind that returned no
    // lines fails here.
    QCOMPARE(seen, QSet<QString>(types.begin(), types.end()));
}

void TestRecordsService::presetsAndRanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("startDaysAgo");
    QTest::addColumn<int>("endDaysAgo");
    // toInt decides how the row is read. "1" is a count of record lines, while "没有找到记录" does not
    // parse, so the whole reply must equal it.
    QTest::addColumn<QString>("expected"); // a count of records, or the whole reply
    QTest::newRow("today") << "综合查询记录"
                           << "今天" << 0 << 0 << "没有找到记录";
    QTest::newRow("yesterday") << "综合查询记录"
                               << "昨天" << 0 << 0 << "1";
    QTest::newRow("week") << "综合查询记录"
                          << "最近一周" << 0 << 0 << "2";
    QTest::newRow("thirty days") << "综合查询记录"
                                 << "最近三十天" << 0 << 0 << "4";
    // 32 days back is still accepted and 33 is refused, which pins the one-month limit to its
    // boundary.
    QTest::newRow("custom 32 days") << "综合查询记录"
                                    << "自定义日期" << 32 << 0 << "4";
    QTest::newRow("custom 33 days") << "综合查询记录"
                                    << "自定义日期" << 33 << 0 << "查询的日期间隔不能超过一个月";
    QTest::newRow("custom three days") << "综合查询记录"
                                       << "自定义日期" << 4 << 2 << "1";
    // A start after the end is not refused; it simply matches nothing.
    QTest::newRow("custom start after end") << "综合查询记录"
                                            << "自定义日期" << 0 << 3 << "没有找到记录";
    QTest::newRow("nothing today") << "开通升级记录"
                                   << "今天" << 0 << 0 << "没有找到记录";
    QTest::newRow("unknown kind") << "转账记录"
                                  << "今天" << 0 << 0 << "查询类型无法识别";
    QTest::newRow("unknown preset") << "签到收入记录"
                                    << "去年" << 0 << 0 << "查询时间无法识别";
}

void TestRecordsService::presetsAndRanges()
{
    QFETCH(QString, kind);
    QFETCH(QString, preset);
    QFETCH(int, startDaysAgo);
    QFETCH(int, endDaysAgo);
    QFETCH(QString, expected);
    const QDate today = QDate::currentDate();
    // Start and end are sent for presets too; with 0 and 0 they are today's bounds, the same as
    // the query() defaults.
    const QString reply = query("demo2", kind, preset,
                                today.addDays(-startDaysAgo).toString("yyyy-MM-dd") + " 00:00:00",
                                today.addDays(-endDaysAgo).toString("yyyy-MM-dd") + " 23:59:59");
    bool isCount = false;
    const int count = expected.toInt(&isCount);
    if (!isCount) {
        QCOMPARE(reply, expected);
        return;
    }
    QVERIFY2(reply.contains("查找完成"), qPrintable(reply));
    QCOMPARE(recordLines(reply).size(), count);
}

// Only the first six kinds are checked, and mid(0, 1) takes at most one line from each, so a kind
// with no records is skipped. The expected reply is the type as the header line, then the record
// line, then the trailer.
void TestRecordsService::orderNumbers()
{
    // A record of every kind is found again by its number, with its type as header.
    for (const QString& kind : RecordKinds::kinds().mid(0, 6)) {
        for (const QString& line : recordLines(query("demo2", kind, "最近三十天")).mid(0, 1)) {
            const ReplyFields fields(line);
            const QString reply =
                query("demo2", RecordKinds::orderNumberKind(), "今天", {}, {}, fields.text(1));
            QCOMPARE(reply, fields.text(2) + "\r\n" + line + "\r\n查找完成");
        }
    }
    // Relies on demo2 having query records in the last thirty days, as everyKindOfDemo2 also
    // checks.
    const QString some =
        ReplyFields(recordLines(query("demo2", "综合查询记录", "最近三十天")).first()).text(1);
    // A 15-character prefix of a real number is not found, so the lookup must match the whole
    // number and not a prefix.
    QCOMPARE(query("demo2", "指定订单号", "今天", {}, {}, some.left(15)),
             QStringLiteral("没有找到记录"));
    QCOMPARE(query("demo2", "指定订单号", "今天", {}, {}, "9999999999999999"),
             QStringLiteral("没有找到记录"));
    // Another account's order is not found.
    QCOMPARE(query("demo1", "指定订单号", "今天", {}, {}, some), QStringLiteral("没有找到记录"));
    // A wrong password is refused before any lookup, even with all seven fields present.
    QCOMPARE(call("chaxun.php", {"demo2", "wrong", "签到收入记录", "今天", "", "", ""}),
             QStringLiteral("账户或登录密码有误"));
    // Only four of the seven fields are sent, so the reply reports the field count.
    QCOMPARE(call("chaxun.php", {"demo2", Login, "签到收入记录", "今天"}),
             QStringLiteral("请求字段数量不符"));
}

void TestRecordsService::newOrderIsListed()
{
    // A phone top-up placed as "话费充值" must be listed today under the type "手机充值". Its price "98.5"
    // must show with two decimals.
    const QString placed = call("chongzhijiekou.php", {"demo5", Login, DemoSeed::payPassword(),
                                                       "话费充值", "13800001111", "100", "98.5"});
    QVERIFY2(placed.startsWith("成功"), qPrintable(placed));
    const QStringList lines = recordLines(query("demo5", "缴费充值记录", "今天"));
    QCOMPARE(lines.size(), 1);
    // The order number and the time are made by the server, so the expected row takes them from
    // the line itself. The status is "处理中" and the last column is empty.
    QCOMPARE(*RecordLine::row(lines.first()),
             (QStringList{ReplyFields(lines.first()).text(1), "手机充值", "13800001111", "100",
                          "98.50", "处理中", ReplyFields(lines.first()).text(10), ""}));
}

void TestRecordsService::newQueryIsListed()
{
    // The check costs "2.00" and must be listed under "身份证效验", with the name and ID number as
    // typed.
    const QString checked =
        call("bianminchaxun.php", {"demo5", Login, DemoSeed::payPassword(), "身份证查询", "张明远",
                                   "110105198506123016"});
    QVERIFY2(checked.startsWith("一致"), qPrintable(checked.left(20)));
    const QString reply = query("demo5", "综合查询记录", "今天");
    const QStringList lines = recordLines(reply);
    QVERIFY2(lines.size() == 1, qPrintable(reply));
    const auto row = RecordLine::row(lines.first());
    QVERIFY(row);
    QCOMPARE(row->mid(1, 4), (QStringList{"身份证效验", "张明远", "110105198506123016", ""}));
    QCOMPARE(row->at(5), QStringLiteral("2.00"));
    // Found by its order number as well.
    const QString id = ReplyFields(lines.first()).text(1);
    QCOMPARE(id.size(), 16);
    // The order-number lookup must return the very same record line as the kind query.
    QCOMPARE(recordLines(query("demo5", "指定订单号", "今天", {}, {}, id)), lines);
}

// Each typed text begins with a word that is also a type or kind, such as "升级", "提现", "开通" or
// "手机充值". The record's type must still come from the query itself. In the line-break row, the
// expected text shows the break removed.
void TestRecordsService::typedTextKeepsItsRecordType_data()
{
    QTest::addColumn<QStringList>("fields"); // kind and its typed fields
    QTest::addColumn<QString>("typed");      // the text that would begin with another type
    QTest::addColumn<QString>("type");
    QTest::newRow("enterprise, not found")
        << QStringList{"企业工商查询", "升级科技有限公司"} << "升级科技有限公司"
        << "企业工商查询";
    QTest::newRow("name, 不一致") << QStringList{"身份证查询", "提现王", "110105198506123016"}
                                  << "提现王"
                                  << "身份证效验";
    QTest::newRow("holder with a line break")
        << QStringList{"银行卡查询", "开通\r\n赵", "110105198506123016", "6222020200112233445"}
        << "开通赵"
        << "银行卡效验";
    QTest::newRow("phone number text")
        << QStringList{"手机号查询", "张明远", "110105198506123016", "手机充值13912345678"}
        << "手机充值13912345678"
        << "手机号效验";
}

void TestRecordsService::typedTextKeepsItsRecordType()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, typed);
    QFETCH(QString, type);
    // The reply is not checked here; only the listed record matters.
    call("bianminchaxun.php", QStringList{"demo3", Login, DemoSeed::payPassword()} + fields);
    // Lines are matched on the middle dot followed by the text. If several of demo3's lines for
    // today match, the last one wins.
    const QString screened = QStringLiteral("·") + typed;
    QString found;
    for (const QString& line : recordLines(query("demo3", "综合查询记录", "今天"))) {
        if (line.contains(screened))
            found = line;
    }
    QVERIFY2(!found.isEmpty(), qPrintable(typed));
    // The client's own reading of the line: the row of the query's type.
    QCOMPARE(RecordLine::typeOf(found), type);
}

// Goes straight to the ledger and membership store on the shared database, with no HTTP. This
// shows that records written outside the scripts are listed as well.
void TestRecordsService::newTopUpAndUpgradeAreListed()
{
    // A paid top-up and a bought upgrade show under their kinds the same day.
    FundsLedger ledger(&m_database);
    FundsLedger::TopUpOrder order;
    QCOMPARE(ledger.createTopUp("demo4", "weixin", 12345, &order), FundsLedger::Result::Done);
    QVERIFY(recordLines(query("demo4", "账户充值记录", "今天")).isEmpty()); // not paid yet
    FundsLedger::Balances after;
    // The top-up is listed only after it is paid. The amount 12345 shows as "123.45", which puts
    // the last two digits after the point.
    QCOMPARE(ledger.payTopUp(order.id, nullptr, &after), FundsLedger::Result::Done);
    QStringList lines = recordLines(query("demo4", "账户充值记录", "今天"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(ReplyFields(lines.first()).text(1), order.id);
    QCOMPARE(ReplyFields(lines.first()).text(2), QStringLiteral("存入"));
    QCOMPARE(ReplyFields(lines.first()).text(8), QStringLiteral("123.45"));
    QVERIFY(!recordLines(query("demo4", "指定订单号", "今天", {}, {}, order.id)).isEmpty());

    // Field 3 holds the level demo4 had before ("企业定制版") and field 4 the level bought.
    QCOMPARE(MembershipStore(&m_database).upgrade("demo4", "企业旗舰版"),
             MembershipStore::Result::Done);
    lines = recordLines(query("demo4", "开通升级记录", "今天"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(ReplyFields(lines.first()).text(2), QStringLiteral("升级"));
    QCOMPARE(ReplyFields(lines.first()).text(3), QStringLiteral("企业定制版"));
    QCOMPARE(ReplyFields(lines.first()).text(4), QStringLiteral("企业旗舰版"));
}

void TestRecordsService::tenThousandRecords()
{
    // Asked of the script itself: the reply (about 1.4 MB) is larger than the client's
    // transport takes from any service reply.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString reply =
        m_server->scripts()
            .run("chaxun.php", {RecordsSeed::bulkAccount(), Login, "缴费充值记录", "最近三十天",
                                today + " 00:00:00", today + " 23:59:59", ""})
            .text();
    // The count must equal the seeded bulk orders, and the trailer carries the total after the
    // separator.
    QCOMPARE(recordLines(reply).size(), RecordsSeed::BulkOrders);
    QVERIFY(reply.endsWith("查找完成#<>#共10000条记录"));
}

// Each of these characters counts as two bytes. Fifty of them make exactly 100 bytes, and one more
// ASCII letter makes 101 and is refused. Markup is stored as typed.
void TestRecordsService::mood_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reply");
    QTest::newRow("100 bytes") << QString(50, QChar(0x4E2D)) << "成功";
    QTest::newRow("101 bytes") << QString(50, QChar(0x4E2D)) + "a"
                               << "心情内容不能超过100个字节";
    QTest::newRow("ASCII") << "hello <b>world</b>"
                           << "成功";
}

void TestRecordsService::mood()
{
    QFETCH(QString, text);
    QFETCH(QString, reply);
    // The login reply's field 34 carries the mood back. The login fields are version "2.35" and
    // "PC".
    QCOMPARE(call("shezhixinqing.php", {"demo4", Login, text}), reply);
    const QString login = call("denglu.php", {"demo4", Login, "2.35", "PC"});
    // After a refusal the field keeps whatever an earlier row stored, so the check is only that it
    // differs from the refused text.
    if (reply == "成功")
        QCOMPARE(ReplyFields(login).text(34), text);
    else
        QVERIFY(ReplyFields(login).text(34) != text);
}

void TestRecordsService::avatar_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("reply");
    const QByteArray jpeg = picture("JPEG");
    QTest::newRow("JPEG") << AvatarUploadExchange::body("demo3", Login, jpeg) << "成功";
    QTest::newRow("PNG") << AvatarUploadExchange::body("demo3", Login, picture("PNG"))
                         << "头像必须是JPEG图片";
    // Built by hand with the exchange's tag and separators, so the picture field is not Base64 at
    // all.
    QTest::newRow("not Base64") << "zb_#<>#demo3#<>#" + Login + "#<>#***"
                                << "头像数据无法识别";
    QTest::newRow("empty picture")
        << AvatarUploadExchange::body("demo3", Login, {}) << "头像数据无法识别";
    // Eleven bytes that begin like a JPEG file but hold no image are refused as not JPEG, not as
    // unreadable.
    QTest::newRow("JPEG head, no picture")
        << AvatarUploadExchange::body("demo3", Login, QByteArray("\xFF\xD8\xFF\xE0garbage", 11))
        << "头像必须是JPEG图片";
    // A real JPEG padded with 512 × 1024 zero bytes goes just past the 512 KB limit.
    QTest::newRow("over 512 KB") << AvatarUploadExchange::body("demo3", Login,
                                                               jpeg + QByteArray(512 * 1024, '\0'))
                                 << "头像文件不能超过512KB";
    QTest::newRow("wrong password")
        << AvatarUploadExchange::body("demo3", "nope", jpeg) << "账户或登录密码有误";
    // One field too many is refused by count before the picture is read.
    QTest::newRow("digest appended")
        << AvatarUploadExchange::body("demo3", Login, jpeg) + "#<>#0123"
        << "请求字段数量不符";
}

// The first row succeeds, so later rows compare against the avatar it stored. A refusal must leave
// that avatar untouched.
void TestRecordsService::avatar()
{
    QFETCH(QString, body);
    QFETCH(QString, reply);
    const QByteArray before = m_database.avatar("demo3");
    QCOMPARE(QCoro::waitFor(m_client->postRaw("touxiang.php", body)).text, reply);
    const QByteArray after = m_database.avatar("demo3");
    if (reply == "成功") {
        // The stored bytes must begin with the JPEG start-of-image marker, and field 33 of the
        // login reply turns to "1".
        QVERIFY(after.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(ReplyFields(call("denglu.php", {"demo3", Login, "2.35", "PC"})).text(33),
                 QStringLiteral("1"));
    } else {
        QCOMPARE(after, before);
    }
}

QTEST_GUILESS_MAIN(TestRecordsService)
#include "tst_records_service.moc"
