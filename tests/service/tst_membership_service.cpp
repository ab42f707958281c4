// The membership scripts of the demo service, spoken to with the client's own service
// client: vouchers, opening and upgrade, the daily sign-in, its mode and its records.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "scripts/MembershipScripts.h"
#include "stores/DemoDatabase.h"
#include "stores/MembershipStore.h"

#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// Shared login password of the seeded demo accounts; every call below sends it as the second
// field, except the wrong-password voucher row.
const QString Pass = DemoSeed::loginPassword();

} // namespace

// Each test slot runs against its own copy of the seeded database, served by a freshly listening
// DemoServer and reached through a ServiceClient over HTTP. Effects are checked by reading the
// accounts back directly from the database.
class TestMembershipService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void voucherCheck_data();
    void voucherCheck();
    void opening_data();
    void opening();
    void voucherIsSpentOnce();
    void upgrade_data();
    void upgrade();
    void claim_data();
    void claim();
    void claimOnceADay();
    void mode_data();
    void mode();
    void records_data();
    void records();
    void taskCodesFollowVouchers();

private:
    // Sends one script request and keeps only the reply text, so rows can compare whole replies as
    // strings.
    QString call(const QString& script, const QStringList& fields);
    // Reads the stored account row straight from the database rather than through the service, so
    // checks see what a script actually wrote.
    AccountRecord account(const QString& name) { return *m_database->account(name); }
    // Overwrites an account's balance in cents before a call, letting a row decide exactly how
    // much money is available.
    void setFunds(const QString& name, qint64 cents);

    // Lives for the whole run and holds the one seeded file that init copies for each test.
    QTemporaryDir m_template;
    // Replaced in every init, so writes made by one row never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DemoDatabase> m_database;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<HttpTransport> m_transport;
    std::unique_ptr<ServiceClient> m_client;
};

// Seeding hashes every password; each test starts from a copy of one seeded file.
void TestMembershipService::initTestCase()
{
    // Request logging is switched off before any server is created.
    RequestLog::setEnabled(false);
    QVERIFY(m_template.isValid());
    // The seeded database object is local and is destroyed when initTestCase returns; only its
    // file in m_template stays for init to copy.
    DemoDatabase seeded;
    QVERIFY2(DemoSeed::open(seeded, m_template.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(seeded.errorString()));
}

void TestMembershipService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString path = m_dir->filePath(QStringLiteral("demo.sqlite"));
    // Copying the seeded file avoids seeding again, and so avoids hashing every password again,
    // for each test.
    QVERIFY(QFile::copy(m_template.filePath(QStringLiteral("demo.sqlite")), path));
    m_database = std::make_unique<DemoDatabase>();
    // Opens the copied file; a failure reports the database's own error text.
    QVERIFY2(DemoSeed::open(*m_database, path), qPrintable(m_database->errorString()));
    m_server = std::make_unique<DemoServer>(m_database.get());
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0, 0, 0));
    m_transport = std::make_unique<HttpTransport>();
    // The base URL is built from the port the server reports after listen, on the same loopback
    // address it listens on.
    m_client = std::make_unique<ServiceClient>(
        m_transport.get(), QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort()));
}

void TestMembershipService::cleanup()
{
    // Teardown runs in reverse order of construction. The client holds the transport, the server
    // holds the database, and the database file lives in m_dir, so each object goes before what it
    // points into.
    m_client.reset();
    m_transport.reset();
    m_server.reset();
    m_database.reset();
    m_dir.reset();
}

QString TestMembershipService::call(const QString& script, const QStringList& fields)
{
    // QCoro::waitFor runs an event loop until the client's coroutine finishes, which makes each
    // test read as plain sequential calls.
    return QCoro::waitFor(m_client->call(script, fields)).text;
}

void TestMembershipService::setFunds(const QString& name, qint64 cents)
{
    // A direct SQL update that bypasses the service. QVERIFY only returns from this helper, so a
    // failed update is recorded but the calling test goes on.
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("UPDATE accounts SET funds = ? WHERE name = ?"));
    query.addBindValue(cents);
    query.addBindValue(name);
    QVERIFY(query.exec());
}

void TestMembershipService::voucherCheck_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("reply");
    // Each row gives account, password and code, and expects one exact reply text.
    QTest::newRow("unused") << QStringList{"demo1", Pass, MembershipStore::freeVoucher()} << "成功";
    // The same code is one of demo2's task codes checked in taskCodesFollowVouchers, so task codes
    // are accepted as vouchers.
    QTest::newRow("a task code is a voucher") << QStringList{"demo1", Pass, "VDQ300A8K2"} << "成功";
    QTest::newRow("used") << QStringList{"demo1", Pass, MembershipStore::usedVoucher()} << "失败";
    QTest::newRow("unknown") << QStringList{"demo1", Pass, "NOPE"} << "失败";
    QTest::newRow("empty") << QStringList{"demo1", Pass, ""} << "失败";
    // The credentials check answers before the voucher is judged, so a good voucher still gets the
    // login error.
    QTest::newRow("wrong password")
        << QStringList{"demo1", "x", MembershipStore::freeVoucher()} << "账户或登录密码有误";
    // Two fields instead of three gives the field-count reply, not the voucher failure.
    QTest::newRow("no code") << QStringList{"demo1", Pass} << "请求字段数量不符";
}

void TestMembershipService::voucherCheck()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, reply);
    QCOMPARE(call(QStringLiteral("yanzhengdyj.php"), fields), reply);
}

void TestMembershipService::opening_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("funds");
    QTest::addColumn<QString>("voucher");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("level");
    QTest::addColumn<qint64>("fundsAfter");
    const QString free = MembershipStore::freeVoucher();
    // These rows pin the opening price: 99000 cents with "wu" in the voucher field, 69000 cents
    // with the free voucher. Each exact amount ends at 0, while one cent less is refused and
    // leaves both level and balance untouched.
    QTest::newRow("full price, exactly enough") << "demo1" << qint64(99000) << "wu"
                                                << "成功"
                                                << "个人专业版" << qint64(0);
    QTest::newRow("full price, a cent short") << "demo1" << qint64(98999) << "wu"
                                              << "账户余额不足"
                                              << "个人普通版" << qint64(98999);
    QTest::newRow("voucher, exactly enough") << "demo1" << qint64(69000) << free << "成功"
                                             << "个人专业版" << qint64(0);
    QTest::newRow("voucher, a cent short") << "demo1" << qint64(68999) << free << "账户余额不足"
                                           << "个人普通版" << qint64(68999);
    QTest::newRow("used voucher") << "demo1" << qint64(100000) << MembershipStore::usedVoucher()
                                  << "现金抵用卷无效或已被使用"
                                  << "个人普通版" << qint64(100000);
    // demo2 is already at the opened level, so it gets its own reply and keeps its balance.
    QTest::newRow("already opened")
        << "demo2" << qint64(100000) << "wu" << MembershipScripts::openedAlreadyReply()
        << "个人专业版" << qint64(100000);
}

void TestMembershipService::opening()
{
    QFETCH(QString, name);
    QFETCH(qint64, funds);
    QFETCH(QString, voucher);
    QFETCH(QString, reply);
    QFETCH(QString, level);
    QFETCH(qint64, fundsAfter);
    // The balance is set before the call, so the row alone decides what the account can afford.
    setFunds(name, funds);
    QCOMPARE(call(QStringLiteral("kaitong.php"), {name, Pass, voucher, QStringLiteral("kt")}),
             reply);
    const AccountRecord after = account(name);
    QCOMPARE(after.level, level);
    QCOMPARE(after.funds, fundsAfter);
    // A refused opening spends no voucher.
    if (voucher != QStringLiteral("wu") && reply != QStringLiteral("成功") &&
        voucher == MembershipStore::freeVoucher())
        QCOMPARE(call(QStringLiteral("yanzhengdyj.php"), {name, Pass, voucher}),
                 QStringLiteral("成功"));
    // Only successful demo1 openings start from the unopened level, so only they are expected to
    // gain task codes and an order record.
    if (reply == QStringLiteral("成功") && name == QStringLiteral("demo1")) {
        // The opened account holds its two task vouchers now.
        QCOMPARE(after.taskCodes.split(QLatin1Char('#')).size(), 2);
        // The order's price is compared with the starting funds because the success rows spend all
        // of them: 69000 with the voucher, 99000 without.
        QSqlQuery record(m_database->connection());
        QVERIFY(record.exec(QStringLiteral(
            "SELECT kind, to_level, price FROM level_orders WHERE account = 'demo1'")));
        QVERIFY(record.next());
        QCOMPARE(record.value(0).toString(), QStringLiteral("开通"));
        QCOMPARE(record.value(2).toLongLong(), funds);
    }
}

void TestMembershipService::voucherIsSpentOnce()
{
    const QString free = MembershipStore::freeVoucher();
    // No setFunds here, so the seeded balance is used.
    QCOMPARE(call(QStringLiteral("kaitong.php"), {"demo1", Pass, free, "kt"}),
             QStringLiteral("成功"));
    // A different account checking the spent voucher fails, so spending applies to the voucher
    // itself, not per account.
    QCOMPARE(call(QStringLiteral("yanzhengdyj.php"), {"demo2", Pass, free}),
             QStringLiteral("失败"));
    // 70000 - 69000 leaves 1000 cents, which holds only if demo1 is seeded with 70000.
    QCOMPARE(account(QStringLiteral("demo1")).funds, 70000 - 69000);
}

void TestMembershipService::upgrade_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<qint64>("charged");
    // The charged column is the price difference for each level pair; every refused row charges 0.
    QTest::newRow("专业 -> 标准") << "demo2"
                                  << "企业标准版"
                                  << "成功" << qint64(160000);
    QTest::newRow("专业 -> 定制") << "demo2"
                                  << "企业定制版"
                                  << "成功" << qint64(250000);
    QTest::newRow("标准 -> 旗舰") << "demo3"
                                  << "企业旗舰版"
                                  << "成功" << qint64(240000);
    QTest::newRow("定制 -> 旗舰") << "demo4"
                                  << "企业旗舰版"
                                  << "成功" << qint64(150000);
    QTest::newRow("定制 -> 标准 (down)")
        << "demo4"
        << "企业标准版" << MembershipScripts::upgradeRefusedReply() << qint64(0);
    QTest::newRow("same level") << "demo3"
                                << "企业标准版" << MembershipScripts::upgradeRefusedReply()
                                << qint64(0);
    QTest::newRow("not opened") << "demo1"
                                << "企业标准版" << MembershipScripts::upgradeRefusedReply()
                                << qint64(0);
    QTest::newRow("to a personal level")
        << "demo2"
        << "个人专业版" << MembershipScripts::upgradeRefusedReply() << qint64(0);
    QTest::newRow("unknown target")
        << "demo2"
        << "黄金版" << MembershipScripts::upgradeRefusedReply() << qint64(0);
}

void TestMembershipService::upgrade()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, reply);
    QFETCH(qint64, charged);
    const AccountRecord before = account(name);
    // One million cents covers every listed charge, e.g. demo2 to the standard level leaves
    // 1000000 - 160000 = 840000.
    setFunds(name, 1000000);
    QCOMPARE(call(QStringLiteral("shengji.php"), {name, Pass, QStringLiteral("升级"), target}),
             reply);
    const AccountRecord after = account(name);
    QCOMPARE(after.funds, 1000000 - charged);
    // A nonzero charge means the level moved to the target; a zero charge means the level stayed
    // as it was before the call.
    QCOMPARE(after.level, charged ? target : before.level);
}

void TestMembershipService::claim_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reply");
    // Every row is a refusal of some kind: wrong level, already claimed, or nothing waiting.
    QTest::newRow("个人普通版") << "demo1" << MembershipScripts::noSignInForLevelReply();
    QTest::newRow("taken today") << "demo2" << MembershipScripts::claimedAlreadyReply();
    QTest::newRow("automatic mode") << "demo4" << MembershipScripts::nothingToClaimReply();
    QTest::newRow("none today") << "demo5" << MembershipScripts::nothingToClaimReply();
}

void TestMembershipService::claim()
{
    QFETCH(QString, name);
    QFETCH(QString, reply);
    const qint64 credit = account(name).credit;
    QCOMPARE(call(QStringLiteral("qiandao.php"), {name, Pass, QStringLiteral("PC")}), reply);
    // Guards the data table itself, since the credit check below only makes sense for refusals.
    QVERIFY(!reply.contains(QStringLiteral("成功")));
    QCOMPARE(account(name).credit, credit);
}

void TestMembershipService::claimOnceADay()
{
    // demo4 in manual mode has today's amount waiting.
    QCOMPARE(call(QStringLiteral("moshi.php"), {"demo4", Pass, "0"}), QStringLiteral("成功#<>#0"));
    const AccountRecord before = account(QStringLiteral("demo4"));
    QVERIFY(!before.signedInToday);
    // ReplyFields splits the reply into fields numbered from 1, and this reply has five of them.
    const ReplyFields fields(call(QStringLiteral("qiandao.php"), {"demo4", Pass, "PC"}));
    QCOMPARE(fields.count(), 5);
    QCOMPARE(fields.text(1), QStringLiteral("成功"));
    QCOMPARE(fields.text(2), QStringLiteral("800.50"));
    // The third field "0.50" matches the 50-cent credit increase checked below.
    QCOMPARE(fields.text(3), QStringLiteral("0.50"));
    // The fifth field starts with today's date in yyyy-MM-dd form.
    QVERIFY(fields.text(5).startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    const AccountRecord after = account(QStringLiteral("demo4"));
    QCOMPARE(after.credit, before.credit + 50);
    QVERIFY(after.signedInToday);
    QCOMPARE(after.signInCount, before.signInCount + 1);
    QCOMPARE(after.signInIncome, before.signInIncome + 50);
    // A second claim on the same day is refused and adds nothing, so credit stays at +50.
    QCOMPARE(call(QStringLiteral("qiandao.php"), {"demo4", Pass, "PC"}),
             MembershipScripts::claimedAlreadyReply());
    QCOMPARE(account(QStringLiteral("demo4")).credit, before.credit + 50);
}

void TestMembershipService::mode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("automatic");
    // Rows show which levels may choose which mode: the standard and flagship levels accept
    // automatic, the professional level refuses it, and the basic level refuses even manual.
    QTest::newRow("专业 manual") << "demo2"
                                 << "0"
                                 << "成功#<>#0" << false;
    QTest::newRow("专业 automatic") << "demo2"
                                    << "1" << MembershipScripts::modeRefusedReply() << false;
    QTest::newRow("标准 automatic") << "demo3"
                                    << "1"
                                    << "成功#<>#1" << true;
    QTest::newRow("定制 manual") << "demo4"
                                 << "0"
                                 << "成功#<>#0" << false;
    QTest::newRow("旗舰 to automatic") << "demo5"
                                       << "1"
                                       << "成功#<>#1" << true;
    QTest::newRow("普通 manual") << "demo1"
                                 << "0" << MembershipScripts::modeRefusedReply() << false;
    // An unknown mode gives the field-count reply, and demo3 stays automatic, so the seed must
    // hold it in automatic mode.
    QTest::newRow("unknown mode") << "demo3"
                                  << "2"
                                  << "请求字段数量不符" << true;
}

void TestMembershipService::mode()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, reply);
    QFETCH(bool, automatic);
    QCOMPARE(call(QStringLiteral("moshi.php"), {name, Pass, mode}), reply);
    // Refused rows also confirm the stored flag did not change.
    QCOMPARE(account(name).autoSignIn, automatic);
}

void TestMembershipService::records_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("entries");
    QTest::newRow("no history") << "demo1"
                                << "0" << 0;
    QTest::newRow("full grid") << "demo2"
                               << "28" << MembershipScripts::RecordLimit;
}

void TestMembershipService::records()
{
    QFETCH(QString, name);
    QFETCH(QString, count);
    QFETCH(int, entries);
    const ReplyFields fields(call(QStringLiteral("qiandaojilu.php"), {name, Pass}));
    // The reply has six fields even when there is no history.
    QCOMPARE(fields.count(), 6);
    QCOMPARE(fields.text(1), QStringLiteral("成功"));
    QCOMPARE(fields.text(2), count);
    const AccountRecord a = account(name);
    // Income is stored in cents and shown in units with two decimals, e.g. 12345 gives "123.45".
    QCOMPARE(fields.text(3), QString::number(a.signInIncome / 100.0, 'f', 2));
    QCOMPARE(fields.text(4), a.signInStatAmount);
    QCOMPARE(fields.text(5), a.signInStatNote);
    // With no history, the list field and the note both carry fixed placeholder texts.
    if (entries == 0) {
        QCOMPARE(fields.text(6), QStringLiteral("无记录"));
        QCOMPARE(fields.text(5), QStringLiteral("无"));
        return;
    }
    // Entries are joined by "*&*", and each entry splits on '#' into five parts, with the newest
    // entry first.
    const QStringList records = fields.text(6).split(QStringLiteral("*&*"));
    QCOMPARE(records.size(), entries);
    const QStringList newest = records.first().split(QLatin1Char('#'));
    QCOMPARE(newest.size(), 5);
    QCOMPARE(newest.at(1), QStringLiteral("手动签到"));
    QCOMPARE(newest.at(2), QStringLiteral("PC"));
    QCOMPARE(newest.at(4).left(10), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The space at index 10 separates date from time. With that fixed layout, the string
    // comparison below orders timestamps by time.
    QCOMPARE(newest.at(4).mid(10, 1), QStringLiteral(" "));
    // Newest first.
    QVERIFY(records.at(0).section(QLatin1Char('#'), 4) >
            records.at(1).section(QLatin1Char('#'), 4));
}

void TestMembershipService::taskCodesFollowVouchers()
{
    // Task codes are stored joined by '#'. The opened demo2 holds two codes, and the unopened
    // demo1 holds none.
    QCOMPARE(account(QStringLiteral("demo2")).taskCodes, QStringLiteral("VDQ300A8K2#VDQ300B7M5"));
    QCOMPARE(account(QStringLiteral("demo1")).taskCodes, QString());
    // demo2's sign-in flag matches the "taken today" claim row.
    QVERIFY(account(QStringLiteral("demo2")).signedInToday);
    QVERIFY(!account(QStringLiteral("demo1")).signedInToday);
}

// Runs the tests with a non-GUI application object, which supplies the event loop that waitFor
// relies on.
QTEST_GUILESS_MAIN(TestMembershipService)
#include "tst_membership_service.moc"
