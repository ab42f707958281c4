// The demo service started in-process on free loopback ports, spoken to with the client's
// own transport and service client.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "stores/BoundQuery.h"
#include "stores/DemoDatabase.h"
#include "stores/DemoSchema.h"
#include "stores/OrderNumber.h"
#include "stores/RechargeOrderStore.h"
#include "stores/SqlTransaction.h"

#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/RequestDigest.h"
#include "protocol/RequestFrame.h"
#include "protocol/ServiceClient.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace {

// The seeded demo passwords, read once when the test binary starts.
const QString Login = DemoSeed::loginPassword();
const QString Pay = DemoSeed::payPassword();

// The nickname rule of the QQ lookup: text between the first ,\" and the next \",0 after it.
QString extractKeyedValue(const QString& text, const QString& key, const QString& separator)
{
    const qsizetype start = text.indexOf(key);
    if (start < 0)
        return {};
    const qsizetype from = start + key.size();
    const qsizetype end = text.indexOf(separator, from);
    if (end < 0)
        return {};
    return text.mid(from, end - from);
}

} // namespace

// One database, server, transport and client serve every test, so later tests see the credit and
// orders earlier ones left behind. QtTest runs the slots in the order declared, which the credit
// checks of demo1 and demo5 depend on.
class TestDemoService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void login_data();
    void login();
    void refusedFrames_data();
    void refusedFrames();
    void refresh_data();
    void refresh();
    void logout_data();
    void logout();
    void sharedChecks_data();
    void sharedChecks();
    void priceLookup_data();
    void priceLookup();
    void orderRefusals_data();
    void orderRefusals();
    void orderSuccess_data();
    void orderSuccess();
    void mobileInfo_data();
    void mobileInfo();
    void portrait_data();
    void portrait();
    void avatarFiles_data();
    void avatarFiles();
    void rawHttp_data();
    void rawHttp();
    void transactionsAndOrderNumbers();
    void schemaOnOpenAndReset();

private:
    // Blocks on the coroutine and returns only the reply text; a transport failure shows up only
    // as whatever text came back.
    QString call(const QString& script, const QStringList& fields);
    QString serviceUrl() const;
    QString origin(quint16 port) const;

    QTemporaryDir m_dir;
    DemoDatabase m_database;
    DemoServer* m_server = nullptr;
    HttpTransport* m_transport = nullptr;
    ServiceClient* m_client = nullptr;
};

// Base address without a trailing slash; file and outside requests append their own path.
QString TestDemoService::origin(quint16 port) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QString TestDemoService::serviceUrl() const
{
    return origin(m_server->servicePort()) + QLatin1Char('/');
}

QString TestDemoService::call(const QString& script, const QStringList& fields)
{
    const ServiceReply reply = QCoro::waitFor(m_client->call(script, fields));
    return reply.text;
}

void TestDemoService::initTestCase()
{
    RequestLog::setEnabled(false);
    QVERIFY(m_dir.isValid());
    QVERIFY2(DemoSeed::open(m_database, m_dir.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(m_database.errorString()));
    // Parented to the test object, so these live until the test object is destroyed.
    m_server = new DemoServer(&m_database, this);
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    // All three listeners must have been given real ports by listen() with zeros.
    QVERIFY(m_server->servicePort() != 0);
    QVERIFY(m_server->filePort() != 0);
    QVERIFY(m_server->outsidePort() != 0);
    m_transport = new HttpTransport(this);
    // Created after listen(), because serviceUrl() reads the service port.
    m_client = new ServiceClient(m_transport, serviceUrl(), this);
}

void TestDemoService::login_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("level");
    // The flag is reply field 33; only demo2 has 1, which matches the avatar file demo2 gets in
    // avatarFiles.
    QTest::addColumn<QString>("avatarFlag");

    QTest::newRow("demo1") << "demo1" << Login << "2.35"
                           << "登录成功"
                           << "个人普通版"
                           << "0";
    QTest::newRow("demo2") << "demo2" << Login << "2.35"
                           << "登录成功"
                           << "个人专业版"
                           << "1";
    QTest::newRow("demo3") << "demo3" << Login << "2.35"
                           << "登录成功"
                           << "企业标准版"
                           << "0";
    QTest::newRow("demo4") << "demo4" << Login << "2.35"
                           << "登录成功"
                           << "企业定制版"
                           << "0";
    QTest::newRow("demo5") << "demo5" << Login << "2.35"
                           << "登录成功"
                           << "企业旗舰版"
                           << "0";
    QTest::newRow("wrong password") << "demo2"
                                    << "pass12345"
                                    << "2.35"
                                    << "登录失败"
                                    << ""
                                    << "";
    QTest::newRow("pay password as login") << "demo2" << Pay << "2.35"
                                           << "登录失败"
                                           << ""
                                           << "";
    QTest::newRow("unknown account") << "nobody" << Login << "2.35"
                                     << "登录失败"
                                     << ""
                                     << "";
    // Account names match with their exact letter case.
    QTest::newRow("other letter case") << "DEMO2" << Login << "2.35"
                                       << "登录失败"
                                       << ""
                                       << "";
    QTest::newRow("old version") << "demo2" << Login << "2.34"
                                 << "版本不正确"
                                 << ""
                                 << "";
    // A wrong password with an old version still gets the version reply, so the version is checked
    // before the password.
    QTest::newRow("version before password") << "demo2"
                                             << "x"
                                             << "2.0"
                                             << "版本不正确"
                                             << ""
                                             << "";
}

void TestDemoService::login()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, version);
    QFETCH(QString, status);
    QFETCH(QString, level);
    QFETCH(QString, avatarFlag);

    // Four fields: account, password, version and the fixed terminal word.
    const QStringList request = {account, password, version, QStringLiteral("PC")};
    const QString reply = call(QStringLiteral("denglu.php"), request);
    // Refused logins have no level in their row, and their reply is the bare status text.
    if (level.isEmpty()) {
        QCOMPARE(reply, status);
        return;
    }
    const ReplyFields fields(reply);
    // A successful login has 36 fields; 1 is the status, 2 the account, 3 the level.
    QCOMPARE(fields.count(), 36);
    QCOMPARE(fields.text(1), status);
    QCOMPARE(fields.text(2), account);
    QCOMPARE(fields.text(3), level);
    QCOMPARE(fields.text(33), avatarFlag);
}

void TestDemoService::refusedFrames_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("reply");

    // The frame without its digest; a signed body is this frame, the #<># separator, then the
    // digest.
    const QString frame = RequestFrame::withoutDigest(
        {QStringLiteral("demo2"), Login, QStringLiteral("2.35"), QStringLiteral("PC")});
    const QString otherDigest =
        RequestDigest::compute(RequestFrame::withoutDigest({QStringLiteral("demo3")}));
    QTest::newRow("zero digest") << frame + "#<>#" + QString(32, QLatin1Char('0'))
                                 << "签名校验未通过";
    QTest::newRow("digest of other fields") << frame + "#<>#" + otherDigest << "签名校验未通过";
    // An upper-case digest gets the format reply, not the signature reply, so the form of the
    // digest is checked before its value.
    QTest::newRow("upper-case digest")
        << frame + "#<>#" + RequestDigest::compute(frame).toUpper() << "请求格式无法识别";
    QTest::newRow("no digest") << frame << "请求格式无法识别";
    // Replaces the frame's first three characters, the tag, and signs the original frame.
    QTest::newRow("wrong tag") << QString(frame).replace(0, 3, QStringLiteral("zz_")) + "#<>#" +
                                      RequestDigest::compute(frame)
                               << "请求格式无法识别";
    QTest::newRow("empty body") << ""
                                << "请求格式无法识别";
    // A correctly signed frame holding only the tag passes the format and signature checks and
    // reaches the field count.
    QTest::newRow("tag only, signed")
        << "zb_#<>#" + RequestDigest::compute(QStringLiteral("zb_")) << "请求字段数量不符";
}

void TestDemoService::refusedFrames()
{
    QFETCH(QString, body);
    QFETCH(QString, reply);
    // postRaw sends the body exactly as given, so malformed frames reach the server.
    const ServiceReply answer =
        QCoro::waitFor(m_client->postRaw(QStringLiteral("denglu.php"), body));
    QCOMPARE(answer.text, reply);
}

void TestDemoService::refresh_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");

    // The date field is built from today's date plus one day when the data row is made.
    QTest::newRow("demo3")
        << "demo3" << Login
        << "刷新成功#<>#demo3#<>#企业标准版#<>#10000.00#<>#98.50#<>#200.00#<>#1500.00"
           "#<>#0.00#<>#1#<>#0#<>#1#<>#1#<>#120#<>#60.00#<>#" +
               QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) +
               " 18:00:00#<>#0.50";
    QTest::newRow("wrong password") << "demo3"
                                    << "nope"
                                    << "账户或登录密码有误";
    QTest::newRow("unknown account") << "nobody" << Login << "账户或登录密码有误";
}

void TestDemoService::refresh()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    const QStringList request = {account, password};
    QCOMPARE(call(QStringLiteral("shuaxin.php"), request), expected);
}

void TestDemoService::logout_data()
{
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<QString>("expected");

    QTest::newRow("logged in") << QStringList{"demo1", Login} << "成功";
    QTest::newRow("wrong password") << QStringList{"demo1", "x"} << "账户或登录密码有误";
    // One field too many gets the count reply even though the credentials are right.
    QTest::newRow("extra field") << QStringList{"demo1", Login, "x"} << "请求字段数量不符";
}

void TestDemoService::logout()
{
    QFETCH(QStringList, request);
    QFETCH(QString, expected);
    QCOMPARE(call(QStringLiteral("zx.php"), request), expected);
}

void TestDemoService::sharedChecks_data()
{
    // The checks every script shares, in their order: field count and form, login, kind and
    // its field count, pay password.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<QString>("expected");

    // The count reply also covers a fixed word or a value outside its allowed set, as the rows
    // below show.
    const QString Count = QStringLiteral("请求字段数量不符");
    const QString Credentials = QStringLiteral("账户或登录密码有误");
    // Five fields with a wrong password: the count reply wins, so the count is checked before the
    // login.
    QTest::newRow("count before login")
        << "kaitong.php" << QStringList{"demo1", "x", "wu", "kt", "x"} << Count;
    // Four fields, but the fourth is not the word this script expects: the same reply as a wrong
    // count, still ahead of the login check.
    QTest::newRow("fixed word before login")
        << "kaitong.php" << QStringList{"demo1", "x", "wu", "kx"} << Count;
    QTest::newRow("fixed word") << "shengji.php"
                                << QStringList{"demo2", Login, "降级", "企业标准版"} << Count;
    QTest::newRow("value out of set") << "moshi.php" << QStringList{"demo2", Login, "2"} << Count;
    QTest::newRow("empty terminal") << "qiandao.php" << QStringList{"demo2", Login, ""} << Count;
    QTest::newRow("login") << "jiakuan.php" << QStringList{"demo2", "x", "weixin", "100", "1"}
                           << Credentials;
    // Query scripts run the same login check first.
    QTest::newRow("login on a query worker")
        << "chaxun.php" << QStringList{"demo2", "x", "缴费充值记录", "最近三十天", "", "", ""}
        << Credentials;
    QTest::newRow("login before kind")
        << "bianminchaxun.php" << QStringList{"demo2", "x", Pay, "未知"} << Credentials;
    QTest::newRow("unknown kind") << "bianminchaxun.php" << QStringList{"demo2", Login, Pay, "未知"}
                                  << "查询业务类型无法识别";
    // Right login and a known kind but a wrong pay password: the kind's own field count is checked
    // before the pay password.
    QTest::newRow("kind count before pay password")
        << "bianminchaxun.php" << QStringList{"demo2", Login, "x", "身份证查询", "张三"} << Count;
    // A wrong pay password gets the bare 失败 text.
    QTest::newRow("pay password") << "tixian.php" << QStringList{"demo2", Login, "x", "100"}
                                  << "失败";
    QTest::newRow("pay password after login")
        << "xgzfmm.php" << QStringList{"demo2", "x", "x", "pay654321"} << Credentials;
    // The pay password field is not verified here; it is only compared with the new login
    // password, which is the login password itself.
    QTest::newRow("pay password only compared")
        << "xgmm.php" << QStringList{"demo2", Login, Pay} << "登录密码与支付密码不能相同";
}

void TestDemoService::sharedChecks()
{
    QFETCH(QString, script);
    QFETCH(QStringList, request);
    QFETCH(QString, expected);
    QCOMPARE(call(script, request), expected);
}

void TestDemoService::priceLookup_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("product");
    QTest::addColumn<QString>("expected");

    // Any number works here; the price depends on kind and denomination only.
    const QString mobile = QStringLiteral("13800000000");
    const QString line = QStringLiteral("021-88888888");
    QTest::newRow("mobile 100") << "demo2" << QStringList{"话费", mobile, "100"} << "成功#<>#98.5";
    QTest::newRow("mobile 2") << "demo2" << QStringList{"话费", mobile, "2"} << "成功#<>#2.05";
    // A denomination under maintenance gets an error code and no price.
    QTest::newRow("mobile 300 maintenance")
        << "demo2" << QStringList{"话费", mobile, "300"} << "错误#<>#10021";
    QTest::newRow("mobile 66 no face value")
        << "demo2" << QStringList{"话费", mobile, "66"} << "错误#<>#10112";
    QTest::newRow("data 100M") << "demo2" << QStringList{"流量", "移动", "100"} << "成功#<>#9.7";
    QTest::newRow("data 1G") << "demo2" << QStringList{"流量", "联通", "1"} << "成功#<>#48.5";
    QTest::newRow("data 2G") << "demo2" << QStringList{"流量", "电信", "2048"} << "无面值";
    QTest::newRow("data unknown carrier") << "demo2" << QStringList{"流量", "", "100"} << "无面值";
    QTest::newRow("q coins 10") << "demo2" << QStringList{"腾讯系列", "220612", "10"}
                                << "成功#<>#9.8";
    QTest::newRow("yellow 3 months")
        << "demo2" << QStringList{"腾讯系列", "222302", "3"} << "成功#<>#29.1";
    QTest::newRow("cf member") << "demo2" << QStringList{"腾讯系列", "222312", "1"} << "无库存";
    // Quantity 1 lies outside the sellable range for this item, while 10 is accepted.
    QTest::newRow("q coins 1") << "demo2" << QStringList{"腾讯系列", "220612", "1"}
                               << "充值数量不在可售范围内";
    QTest::newRow("petrochina 500")
        << "demo2" << QStringList{"加油卡", "中国石油", "500"} << "成功#<>#496.5";
    QTest::newRow("petrochina 200")
        << "demo2" << QStringList{"加油卡", "中国石油", "200"} << "无面值";
    QTest::newRow("sinopec 1000") << "demo2" << QStringList{"加油卡", "中国石化", "1000"}
                                  << "成功#<>#993";
    QTest::newRow("telecom 100") << "demo2" << QStringList{"固话", "电信", "100", line}
                                 << "成功#<>#98.5";
    QTest::newRow("unicom 300") << "demo2" << QStringList{"固话", "联通", "300", line} << "无库存";
    // Landline lookups need the number as a fourth field.
    QTest::newRow("landline without number")
        << "demo2" << QStringList{"固话", "电信", "100"} << "请求字段数量不符";
    QTest::newRow("unknown kind") << "demo2" << QStringList{"游戏", "x", "1"} << "查询类型无法识别";
    // An empty account is sent with an empty password too, as a logged-out client would.
    QTest::newRow("logged out") << "" << QStringList{"话费", mobile, "100"} << "账户或登录密码有误";
}

void TestDemoService::priceLookup()
{
    QFETCH(QString, account);
    QFETCH(QStringList, product);
    QFETCH(QString, expected);
    // Request is account, login password, then the product fields.
    const QStringList request =
        QStringList{account, account.isEmpty() ? QString() : Login} + product;
    QCOMPARE(call(QStringLiteral("chaxunjinhuojia.php"), request), expected);
}

void TestDemoService::orderRefusals_data()
{
    QTest::addColumn<QString>("account");
    // Fields from the pay password onwards; the account and login password are put in front in
    // orderRefusals().
    QTest::addColumn<QStringList>("order"); // pay password onwards
    QTest::addColumn<QString>("expected");

    const QString mobile = QStringLiteral("13800000000");
    QTest::newRow("wrong pay password")
        << "demo2" << QStringList{"pay000000", "话费充值", mobile, "100", "98.5"} << "失败";
    QTest::newRow("login password as pay")
        << "demo2" << QStringList{Login, "话费充值", mobile, "100", "98.5"} << "失败";
    // demo1 cannot pay 9.9 here, yet orderSuccess later buys 3 for 3 on the same account, so its
    // seeded credit lies between those two prices.
    QTest::newRow("credit too low")
        << "demo1" << QStringList{Pay, "话费充值", mobile, "10", "9.9"} << "信用点余额不足";
    // 98 against the 98.5 that priceLookup reports for 100, so the price sent must match the
    // service's price.
    QTest::newRow("price mismatch")
        << "demo2" << QStringList{Pay, "话费充值", mobile, "100", "98"} << "错误#<>#10086";
    QTest::newRow("region maintenance")
        << "demo2" << QStringList{Pay, "话费充值", mobile, "300", "295"} << "错误#<>#10021";
    QTest::newRow("cf member out of stock")
        << "demo2" << QStringList{Pay, "腾讯充值", "123456", "1", "30", "CF会员30元直充", "222312"}
        << "错误#<>#10112";
    QTest::newRow("unicom 300 out of stock")
        << "demo2" << QStringList{Pay, "固话充值", "021-88888888", "300", "295.5", "联通", "固话"}
        << "错误#<>#10112";
    // A mobile order takes exactly seven fields; a carrier field belongs to data orders only.
    QTest::newRow("mobile with 8 fields")
        << "demo2" << QStringList{Pay, "话费充值", mobile, "100", "98.5", "移动"}
        << "请求字段数量不符";
    QTest::newRow("data with 7 fields")
        << "demo2" << QStringList{Pay, "流量充值", mobile, "100", "9.7"} << "请求字段数量不符";
    QTest::newRow("unknown kind") << "demo2" << QStringList{Pay, "游戏充值", "x", "1", "1"}
                                  << "充值业务类型无法识别";
    QTest::newRow("empty target") << "demo2" << QStringList{Pay, "话费充值", "", "100", "98.5"}
                                  << "充值号码不能为空";
    QTest::newRow("wrong login password")
        << "nobody" << QStringList{Pay, "话费充值", mobile, "100", "98.5"} << "账户或登录密码有误";
}

// Each refusal leaves credit and frozen exactly as they were; for the unknown account both lookups
// are empty.
void TestDemoService::orderRefusals()
{
    QFETCH(QString, account);
    QFETCH(QStringList, order);
    QFETCH(QString, expected);

    const auto before = m_database.account(account);
    const QStringList request = QStringList{account, Login} + order;
    QCOMPARE(call(QStringLiteral("chongzhijiekou.php"), request), expected);
    const auto after = m_database.account(account);
    QCOMPARE(after.has_value(), before.has_value());
    if (before) {
        QCOMPARE(after->credit, before->credit);
        QCOMPARE(after->frozen, before->frozen);
    }
}

void TestDemoService::orderSuccess_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("order"); // kind onwards
    // The price in cents, 98.5 becoming 9850.
    QTest::addColumn<qint64>("price");      // cents
    QTest::addColumn<QString>("recordType");

    const QString mobile = QStringLiteral("13800000000");
    QTest::newRow("mobile credit")
        << "demo5" << QStringList{"话费充值", mobile, "100", "98.5"} << qint64(9850) << "手机充值";
    QTest::newRow("mobile data") << "demo5" << QStringList{"流量充值", mobile, "1", "48.5", "移动"}
                                 << qint64(4850) << "流量充值";
    QTest::newRow("fuel card") << "demo5"
                               << QStringList{"油卡充值", "1000113200000000000", "1000", "993",
                                              "中国石化", "13900000000"}
                               << qint64(99300) << "油卡充值";
    QTest::newRow("tencent") << "demo5" << QStringList{"腾讯充值", "123456",         "3",
                                                       "29.1",     "QQ黄钻10元直充", "222302"}
                             << qint64(2910) << "腾讯充值";
    QTest::newRow("broadband") << "demo5" << QStringList{"固话充值", "021-88888888", "50",
                                                         "49.5",     "联通",         "宽带"}
                               << qint64(4950) << "宽带充值";
    QTest::newRow("small credit") << "demo1" << QStringList{"话费充值", mobile, "3", "3"}
                                  << qint64(300) << "手机充值";
}

// Credit drops by the price and frozen grows by it at once, while the order is still pending.
void TestDemoService::orderSuccess()
{
    QFETCH(QString, account);
    QFETCH(QStringList, order);
    QFETCH(qint64, price);
    QFETCH(QString, recordType);

    const auto before = m_database.account(account);
    QVERIFY(before);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const QStringList request = QStringList{account, Login, Pay} + order;
    const ReplyFields reply(call(QStringLiteral("chongzhijiekou.php"), request));
    QCOMPARE(reply.count(), 3);
    QCOMPARE(reply.text(1), QStringLiteral("成功"));
    // Rounded after multiplying by 100, since a decimal like 98.5 may not be exact as a double.
    QCOMPARE(qRound64(reply.decimal(2) * 100), before->credit - price);
    QCOMPARE(qRound64(reply.decimal(3) * 100), before->frozen + price);

    // The refresh reports the same figures.
    const ReplyFields refreshed(call(QStringLiteral("shuaxin.php"), {account, Login}));
    // A refresh reports the new credit as field 7 and frozen as field 5, the same text as the
    // order reply's fields 2 and 3.
    QCOMPARE(refreshed.text(7), reply.text(2));
    QCOMPARE(refreshed.text(5), reply.text(3));

    // The order is kept, pending, under its record type.
    const QList<RechargeOrder> stored =
        RechargeOrderStore(&m_database)
            .orders(account, start, QDateTime::currentDateTime().addSecs(1), recordType);
    QVERIFY(!stored.isEmpty());
    const RechargeOrder& newest = stored.first();
    // 16 characters: eight date digits and an eight-digit sequence, as transactionsAndOrderNumbers
    // checks.
    QCOMPARE(newest.id.size(), 16);
    QCOMPARE(newest.target, order.at(1));
    QCOMPARE(newest.denomination, order.at(2));
    QCOMPARE(newest.price, price);
    QCOMPARE(newest.state, QStringLiteral("处理中"));
    // A pending order has not had feedback, so it carries this all-zero time.
    QCOMPARE(newest.feedbackAt, QStringLiteral("0000-00-00 00:00:00"));
    // The order can also be fetched by account and id.
    QVERIFY(RechargeOrderStore(&m_database).order(account, newest.id));
}

void TestDemoService::mobileInfo_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");

    const QString unsupported = QStringLiteral("暂时不支持此类号码");
    // The answer is the first seven digits, region and carrier, separated by |.
    QTest::newRow("china mobile") << "13800000000"
                                  << "1380000|北京 北京|移动";
    QTest::newRow("china unicom") << "13012345678"
                                  << "1301234|浙江 杭州|联通";
    QTest::newRow("china telecom") << "18900030000"
                                   << "1890003|广东 深圳|电信";
    // Only 11 digits starting with 13 and upwards are looked up; shorter, longer, prefix 12,
    // letters and empty all get the same text.
    QTest::newRow("ten digits") << "1380000000" << unsupported;
    QTest::newRow("twelve digits") << "138000000000" << unsupported;
    QTest::newRow("prefix 12") << "12345678901" << unsupported;
    QTest::newRow("letter") << "1380000000a" << unsupported;
    QTest::newRow("empty") << "" << unsupported;
}

void TestDemoService::mobileInfo()
{
    QFETCH(QString, number);
    QFETCH(QString, expected);
    const QString url =
        origin(m_server->outsidePort()) + QStringLiteral("/mobinfo.do?mobilenum=") + number;
    // The outside listener answers in GBK, so the bytes are decoded before comparing.
    const QString answer = GbkText::decode(QCoro::waitFor(m_transport->getFile(url)));
    QCOMPARE(answer, expected);
}

void TestDemoService::portrait_data()
{
    QTest::addColumn<QString>("uins");
    QTest::addColumn<QString>("nickname");

    QTest::newRow("known 10001") << "10001"
                                 << "阳光少年";
    QTest::newRow("known 123456") << "123456"
                                  << "海边的风";
    // Unknown numbers get a name made of a fixed prefix and the number itself.
    QTest::newRow("fallback") << "987654321"
                              << "QQ用户987654321";
    QTest::newRow("eleven digits") << "12345678901"
                                   << "QQ用户12345678901";
    // Accepted uins run from five to eleven digits with no leading zero; others get a reply with
    // no name between the separators.
    QTest::newRow("four digits") << "1234"
                                 << "";
    QTest::newRow("twelve digits") << "123456789012"
                                   << "";
    QTest::newRow("leading zero") << "012345"
                                  << "";
    QTest::newRow("letters") << "abcde"
                             << "";
}

void TestDemoService::portrait()
{
    QFETCH(QString, uins);
    QFETCH(QString, nickname);
    const QString url = origin(m_server->outsidePort()) +
                        QStringLiteral("/fcg-bin/cgi_get_portrait.fcg?uins=") + uins;
    const QString answer = QCoro::waitFor(m_transport->requestText(url, QString()));
    QVERIFY(answer.startsWith(QStringLiteral("portraitCallBack(")));
    // An empty expected name means the key or separator was not found.
    QCOMPARE(extractKeyedValue(answer, QStringLiteral(",\""), QStringLiteral("\",0")), nickname);
}

void TestDemoService::avatarFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");

    // Avatar files are named after the tag and the account, zb_demo2.a for demo2.
    QTest::newRow("demo2 has one") << "zb_demo2.a" << true;
    QTest::newRow("demo1 has none") << "zb_demo1.a" << false;
    QTest::newRow("unknown account") << "zb_nobody.a" << false;
    QTest::newRow("other file") << "index.html" << false;
}

void TestDemoService::avatarFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    const QString url = origin(m_server->filePort()) + QLatin1Char('/') + path;
    const QByteArray bytes = QCoro::waitFor(m_transport->getFile(url));
    // PNG signature at the start; files that are not there come back as no bytes.
    if (found)
        QVERIFY(bytes.startsWith("\x89PNG\r\n"));
    else
        QVERIFY(bytes.isEmpty());
}

void TestDemoService::rawHttp_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");

    // The length alone is enough: 413 comes back without any body being sent.
    QTest::newRow("body over the limit")
        << QByteArray("POST /denglu.php HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n")
        << QByteArray("HTTP/1.1 413 ");
    QTest::newRow("garbage") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
    QTest::newRow("bad length") << QByteArray(
                                       "POST /denglu.php HTTP/1.1\r\nContent-Length: 1x\r\n\r\n")
                                << QByteArray("HTTP/1.1 400 ");
    QTest::newRow("chunked")
        << QByteArray("POST /denglu.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
        << QByteArray("HTTP/1.1 501 ");
    QTest::newRow("http 2") << QByteArray("GET / HTTP/2.0\r\n\r\n") << QByteArray("HTTP/1.1 505 ");
    QTest::newRow("get of a script")
        << QByteArray("GET /denglu.php HTTP/1.1\r\nConnection: close\r\n\r\n")
        << QByteArray("HTTP/1.1 405 ");
    QTest::newRow("unknown script")
        << QByteArray(
               "POST /nothing.php HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        << QByteArray("HTTP/1.1 404 ");
    // Content-Length 7 is exactly zb_#<>#; an HTTP/1.0 request is still answered with an HTTP/1.1
    // status line.
    QTest::newRow("signed frame over http/1.0")
        << QByteArray("POST /zx.php HTTP/1.0\r\nContent-Length: 7\r\n\r\nzb_#<>#")
        << QByteArray("HTTP/1.1 200 ");
}

void TestDemoService::rawHttp()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);

    // A bare socket sends bytes HttpTransport would never produce, and only the status line is
    // read.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->servicePort());
    QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    // Waits for a whole line or for the server to close; a closed socket with no line fails the
    // check after it.
    QVERIFY(QTest::qWaitFor([&] {
        return socket.canReadLine() || socket.state() == QAbstractSocket::UnconnectedState;
    }));
    QVERIFY(socket.readLine().startsWith(statusLine));
}

void TestDemoService::transactionsAndOrderNumbers()
{
    const QSqlDatabase db = m_database.connection();
    // Reads demo5's credit directly; -1 if the query fails.
    auto credit = [&] {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("SELECT credit FROM accounts WHERE name = 'demo5'")) &&
                       query.next()
                   ? query.value(0).toLongLong()
                   : -1;
    };
    auto charge = [&] {
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE accounts SET credit = credit - ? WHERE name = ?"));
        // Takes 100 from demo5's credit inside whatever transaction is open on the connection.
        return execBound(update, {100, QStringLiteral("demo5")});
    };
    const qint64 before = credit();
    // More than 100, so the charge leaves a positive credit.
    QVERIFY(before > 100);
    {
        // Left without a commit, nothing stays; a second one cannot start inside it.
        SqlTransaction transaction(db);
        QVERIFY(transaction.isOpen());
        // A second transaction on the same connection does not open while the first is open.
        QVERIFY(!SqlTransaction(db).isOpen());
        QVERIFY(charge());
        // Inside the open transaction the charge is already visible on the same connection.
        QCOMPARE(credit(), before - 100);
    }
    // The transaction went out of scope without commit, so the charge was undone.
    QCOMPARE(credit(), before);
    {
        SqlTransaction transaction(db);
        QVERIFY(charge());
        QVERIFY(transaction.commit());
        // Committing twice fails the second time.
        QVERIFY(!transaction.commit());
    }
    // This 100 stays taken from demo5 for the rest of the run.
    QCOMPARE(credit(), before - 100);

    // Order numbers: the day, then the next sequence value in eight digits.
    const auto number = OrderNumber::next(db, QStringLiteral("recharge_orders"), QDate(2026, 3, 9));
    QVERIFY(number);
    QVERIFY(number->seq >= 1);
    QCOMPARE(number->id, QStringLiteral("20260309%1").arg(number->seq, 8, 10, QLatin1Char('0')));
    // An unknown table gives no number.
    QVERIFY(!OrderNumber::next(db, QStringLiteral("no_such_table"), QDate(2026, 3, 9)));
}

void TestDemoService::schemaOnOpenAndReset()
{
    // A separate file, so dropping tables here never touches the file the server uses.
    const QString path = m_dir.filePath(QStringLiteral("schema.sqlite"));
    auto tables = [](const DemoDatabase& database) {
        QStringList names;
        QSqlQuery query(database.connection());
        query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (query.next())
            names << query.value(0).toString();
        return names;
    };
    // Row count of a table, or -1 when the query fails, for example on a missing table.
    auto count = [](const DemoDatabase& database, const QString& table) {
        QSqlQuery query(database.connection());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next()
                   ? query.value(0).toInt()
                   : -1;
    };
    {
        // A new file has every table at once, none made later by the store that uses it.
        DemoDatabase database;
        QVERIFY2(DemoSeed::open(database, path), qPrintable(database.errorString()));
        const QStringList names = tables(database);
        // Every table that DemoSchema lists must be there right after open.
        for (const DemoSchema::Table& table : DemoSchema::tables())
            QVERIFY2(names.contains(table.name), qPrintable(table.name));
        // A file from before a table existed, with a row of its own.
        QSqlQuery change(database.connection());
        // Dropping a table and emptying history makes this file look like one from before
        // verify_queries existed, with contents of its own.
        QVERIFY(change.exec(QStringLiteral("DROP TABLE verify_queries")));
        QVERIFY(change.exec(QStringLiteral("DELETE FROM history")));
    }
    {
        // It opens as it is and gains the missing table; its rows stay.
        DemoDatabase database;
        QVERIFY2(DemoSeed::open(database, path), qPrintable(database.errorString()));
        QVERIFY(tables(database).contains(QStringLiteral("verify_queries")));
        // history stays empty: opening an existing file does not seed it again.
        QCOMPARE(count(database, QStringLiteral("history")), 0);
        QSqlQuery version(database.connection());
        QVERIFY(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
        // The file is stamped with the current schema version.
        QCOMPARE(version.value(0).toInt(), DemoSchema::Version);
    }
    {
        // A reset drops every table (those referring to others first) and seeds anew.
        DemoDatabase database;
        // true asks for a reset: history and accounts are seeded again.
        QVERIFY2(DemoSeed::open(database, path, true), qPrintable(database.errorString()));
        QVERIFY(count(database, QStringLiteral("history")) > 0);
        QVERIFY(count(database, QStringLiteral("accounts")) > 0);
        QSqlQuery check(database.connection());
        QVERIFY(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
        // No rows from the check means no foreign key is left pointing at a missing row.
        QVERIFY(!check.next());
    }
}

QTEST_GUILESS_MAIN(TestDemoService)
#include "tst_demoservice.moc"
