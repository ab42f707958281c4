// The demo service's funds scripts and its payment page, started in-process on free ports
// with a fresh database per test and spoken to with the client's transport.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "scripts/FundsScripts.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"

#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Both passwords come from the seed, so the tests follow it if it changes; Login also serves as a
// wrong pay password in the withdrawal rows.
const QString Login = DemoSeed::loginPassword();
const QString Pay = DemoSeed::payPassword();

} // namespace

// Each test gets its own copy of the seeded database, a server reading it, and an HTTP client
// aimed at that server. init() builds them in that order and cleanup() tears them down in reverse,
// so no test sees another's writes.
class TestFundsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void parseCents_data();
    void parseCents();
    void topUpReplies_data();
    void topUpReplies();
    void paymentPageCreditsOnce();
    void cardLookup_data();
    void cardLookup();
    void bindCard_data();
    void bindCard();
    void withdrawal_data();
    void withdrawal();
    void oneWithdrawalAtATime();
    void transfers_data();
    void transfers();

private:
    QString call(const QString& script, const QStringList& fields);
    // Reads the stored record straight from the database rather than through a script, so checks
    // see what the service actually wrote; callers dereference the optional, so the account must
    // exist in the seed.
    std::optional<AccountRecord> account(const QString& name) const
    {
        return m_database->account(name);
    }
    QString outside() const;

    // Holds the seeded file for the whole run; each test copies it, so the password hashing in
    // seeding happens only once.
    QTemporaryDir m_seeded;
    // Numbers the per-test database files.
    int m_runs = 0;
    // cleanup() resets these client first and directory last: the client uses the transport, the
    // server holds a raw pointer to the database, and the directory must outlast the database file
    // inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DemoDatabase> m_database;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<HttpTransport> m_transport;
    std::unique_ptr<ServiceClient> m_client;
};

void TestFundsService::initTestCase()
{
    // Keeps the server's request log off for every test in the run.
    RequestLog::setEnabled(false);
    // Seeding hashes every password; it is done once and the file copied for each test.
    QVERIFY(m_seeded.isValid());
    DemoDatabase seeded;
    QVERIFY2(DemoSeed::open(seeded, m_seeded.filePath(QStringLiteral("seed.sqlite"))),
             qPrintable(seeded.errorString()));
    // The cases below are written for demo1 holding 120.00 in cash.
    QSqlQuery cash(seeded.connection());
    // Funds are stored in cents, so 12000 is 120.00. The update goes into the seed, so every
    // copied database starts with it.
    QVERIFY(cash.exec(QStringLiteral("UPDATE accounts SET funds = 12000 WHERE name = 'demo1'")));
}

void TestFundsService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A fresh directory and a numbered file for each test keep databases from sharing state across
    // tests.
    const QString path = m_dir->filePath(QStringLiteral("demo%1.sqlite").arg(++m_runs));
    QVERIFY(QFile::copy(m_seeded.filePath(QStringLiteral("seed.sqlite")), path));
    m_database = std::make_unique<DemoDatabase>();
    QVERIFY2(DemoSeed::open(*m_database, path), qPrintable(m_database->errorString()));
    m_server = std::make_unique<DemoServer>(m_database.get());
    // The server listens only on the local host, and the ports it ends up using are read back
    // through servicePort() and outsidePort() rather than fixed in the tests.
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    m_transport = std::make_unique<HttpTransport>();
    // Script names passed to call() are resolved against this base address on the service port.
    m_client = std::make_unique<ServiceClient>(
        m_transport.get(), QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort()));
}

void TestFundsService::cleanup()
{
    m_client.reset();
    m_transport.reset();
    m_server.reset();
    m_database.reset();
    m_dir.reset();
}

QString TestFundsService::outside() const
{
    // No trailing slash, because paths such as the payment path and /mobinfo.do are appended with
    // their own leading slash; top-up links must also start with this base.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->outsidePort());
}

QString TestFundsService::call(const QString& script, const QStringList& fields)
{
    // QCoro::waitFor spins the event loop until the reply arrives, which lets the in-process
    // server answer. Only the reply's text is kept.
    return QCoro::waitFor(m_client->call(script, fields)).text;
}

// -1 marks a refusal: value_or(-1) maps an empty optional to it, and no accepted text parses below
// zero. At most two decimals are accepted (0.07 gives 7 cents), with no sign, exponent or blank,
// and a ten-digit integer part is refused.
void TestFundsService::parseCents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents"); // -1: refused

    QTest::newRow("whole") << "150" << qint64(15000);
    QTest::newRow("one decimal") << "150.5" << qint64(15050);
    QTest::newRow("two decimals") << "0.07" << qint64(7);
    QTest::newRow("three decimals") << "1.005" << qint64(-1);
    QTest::newRow("negative") << "-5" << qint64(-1);
    QTest::newRow("exponent") << "1e3" << qint64(-1);
    QTest::newRow("nan") << "nan" << qint64(-1);
    QTest::newRow("blank") << "" << qint64(-1);
    QTest::newRow("ten digits") << "1234567890" << qint64(-1);
}

void TestFundsService::parseCents()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    const auto parsed = Cents::parse(text);
    QCOMPARE(parsed.value_or(-1), cents);
}

void TestFundsService::topUpReplies_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("amount");
    // "qr" expects the bare link, "browser" expects two items with the link second, and any other
    // value is the whole expected reply.
    QTest::addColumn<QString>("form"); // qr, browser, or the whole reply

    QTest::newRow("weixin") << "weixin"
                            << "50.00"
                            << "qr";
    QTest::newRow("qq") << "qq"
                        << "0.01"
                        << "qr";
    QTest::newRow("kuaijie") << "kuaijie"
                             << "200.00"
                             << "browser";
    QTest::newRow("zhifubao") << "zhifubao"
                              << "50000"
                              << "browser";
    // For this method 99.99 gets the maintenance reply, while the next row shows another method at
    // 99.99 still getting a link, and the same method got one at 0.01.
    QTest::newRow("qq under maintenance") << "qq"
                                          << "99.99"
                                          << "维护";
    QTest::newRow("weixin 99.99 works") << "weixin"
                                        << "99.99"
                                        << "qr";
    QTest::newRow("unknown method") << "paypal"
                                    << "50"
                                    << "充值方式无法识别";
    // Zero is refused, and the 50000 limit is inclusive: 50000 gets a link, 50000.01 is refused.
    QTest::newRow("zero") << "weixin"
                          << "0.00"
                          << "充值金额有误";
    QTest::newRow("above the limit") << "kuaijie"
                                     << "50000.01"
                                     << "单笔充值金额不能超过5万元";
}

void TestFundsService::topUpReplies()
{
    QFETCH(QString, method);
    QFETCH(QString, amount);
    QFETCH(QString, form);

    // The fields are account, login password, method, amount and "1".
    const QString reply =
        call(QStringLiteral("jiakuan.php"),
             {QStringLiteral("demo1"), Login, method, amount, QStringLiteral("1")});
    // The pattern is anchored at both ends: the outside base address, the top-up path, and an
    // order number of exactly 16 digits.
    const QRegularExpression link(QStringLiteral("^") + QRegularExpression::escape(outside()) +
                                  QStringLiteral("/pay/topup\\?order=\\d{16}$"));
    if (form == QLatin1String("qr")) {
        QVERIFY2(link.match(reply).hasMatch(), qPrintable(reply));
    } else if (form == QLatin1String("browser")) {
        const ReplyFields fields(reply);
        QCOMPARE(fields.count(), 2);
        QVERIFY2(link.match(fields.text(2)).hasMatch(), qPrintable(reply));
    } else {
        QCOMPARE(reply, form);
    }
    // Ordering a top-up moves no money.
    QCOMPARE(account(QStringLiteral("demo1"))->funds, 12000);
}

void TestFundsService::paymentPageCreditsOnce()
{
    const QString link = call(QStringLiteral("jiakuan.php"),
                              {QStringLiteral("demo1"), Login, QStringLiteral("weixin"),
                               QStringLiteral("88.80"), QStringLiteral("1")});
    // section() takes everything after the first '=', which is the order number the payment form
    // posts back.
    const QString id = link.section(QLatin1Char('='), 1);
    const HttpResult page = QCoro::waitFor(m_transport->request(link, QStringLiteral("GET")));
    QCOMPARE(page.status, 200);
    // The page must show both the ordered amount and the order number.
    QVERIFY(page.body.contains("88.80"));
    QVERIFY(page.body.contains(id.toLatin1()));

    // Pressing "确认支付" twice credits the order once.
    const QString form = QStringLiteral("order=") + id;
    // Both posts answer 200, yet funds rise by 88.80 only once: 12000 + 8880 = 20880 cents.
    for (int i = 0; i < 2; ++i) {
        const HttpResult paid = QCoro::waitFor(m_transport->request(
            outside() + FundsScripts::paymentPath(), QStringLiteral("POST"), {}, {}, form));
        QCOMPARE(paid.status, 200);
    }
    QCOMPARE(account(QStringLiteral("demo1"))->funds, 12000 + 8880);
    const HttpResult unknown = QCoro::waitFor(
        m_transport->request(outside() + FundsScripts::paymentPath(), QStringLiteral("POST"), {},
                             {}, QStringLiteral("order=1")));
    // An order number that was never issued gets 404, not a credit.
    QCOMPARE(unknown.status, 404);
    // The other stand-ins still answer on the same port.
    const HttpResult mobile = QCoro::waitFor(
        m_transport->request(outside() + QStringLiteral("/mobinfo.do?mobilenum=13800000000"), {}));
    QCOMPARE(mobile.status, 200);
}

// Valid numbers are 16 to 19 digits and nothing else; 15 digits, letters or blanks get the
// not-a-card phrase. Lookups answer with the same phrases the core judge reads, such as "信用卡" and
// "暂无记录".
void TestFundsService::cardLookup_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("reply");

    QTest::newRow("ICBC") << "6222021234567890123"
                          << "成功#<>#工商银行#<>#牡丹灵通卡 借记卡";
    QTest::newRow("CCB, 16 digits") << "6217001234567890"
                                    << "成功#<>#建设银行#<>#龙卡储蓄卡 借记卡";
    QTest::newRow("credit card") << "6225751234567890"
                                 << "信用卡";
    QTest::newRow("unknown bank") << "6200001234567890"
                                  << "暂无记录";
    QTest::newRow("too short") << "622202123456789"
                               << "不是正确的的银行卡号";
    QTest::newRow("letters") << "62220212345678ab"
                             << "不是正确的的银行卡号";
    QTest::newRow("blanks") << "6222 0212 3456 7890"
                            << "不是正确的的银行卡号";
}

void TestFundsService::cardLookup()
{
    QFETCH(QString, number);
    QFETCH(QString, reply);
    QCOMPARE(call(QStringLiteral("chaxunkaxinxi.php"), {QStringLiteral("demo1"), Login, number}),
             reply);
}

// A remark of only a blank counts as missing. demo3 has a withdrawal pending (20000 cents in the
// withdrawal rows), so its card cannot change. A bank the lookup does not know can still be bound
// when typed by hand.
void TestFundsService::bindCard_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("reply");

    QTest::newRow("bound") << "demo1"
                           << "6228481234567890"
                           << "农业银行"
                           << "金穗借记卡"
                           << "成功";
    QTest::newRow("unknown bank by hand") << "demo1"
                                          << "6200001234567890"
                                          << "某某银行"
                                          << "储蓄卡"
                                          << "成功";
    QTest::newRow("credit card") << "demo1"
                                 << "6225751234567890"
                                 << "招商银行"
                                 << "信用卡"
                                 << "不能绑定信用卡等特殊卡种为提现银行卡,请更换为普通储蓄卡";
    QTest::newRow("no remark") << "demo1"
                               << "6228481234567890"
                               << "农业银行"
                               << " "
                               << "请完整填写提现银行卡信息";
    QTest::newRow("malformed") << "demo1"
                               << "12345"
                               << "农业银行"
                               << "x"
                               << "银行卡号格式不正确,请输入16至19位数字";
    QTest::newRow("pending withdrawal") << "demo3"
                                        << "6228481234567890"
                                        << "农业银行"
                                        << "x"
                                        << "您有一笔提现正在处理中,处理完成后才能更换提现银行卡";
}

void TestFundsService::bindCard()
{
    QFETCH(QString, account);
    QFETCH(QString, number);
    QFETCH(QString, bank);
    QFETCH(QString, remark);
    QFETCH(QString, reply);

    // this-> is required because QFETCH declared a local QString named account, which hides the
    // member function.
    const AccountRecord before = *this->account(account);
    // The fields are account, login password, card number, bank and remark.
    QCOMPARE(call(QStringLiteral("bdyhk.php"), {account, Login, number, bank, remark}), reply);
    const AccountRecord after = *this->account(account);
    if (reply == QStringLiteral("成功")) {
        QCOMPARE(after.bankCard, number);
        QCOMPARE(after.bankName, bank);
        QCOMPARE(after.bankRemark, remark);
    } else {
        // On refusal the stored card number must be unchanged, proving nothing was bound.
        QCOMPARE(after.bankCard, before.bankCard);
    }
}

// Amounts are in cents. demo2 starts with 258050; withdrawing 100 leaves 248050 with 10000
// pending, and the sum stays the same. demo5 starts with 5000000; the 30000 maximum leaves 2000000
// with 3000000 pending. Every refusal leaves both balances untouched.
void TestFundsService::withdrawal_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("payPassword");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reply"); // the first field
    QTest::addColumn<qint64>("funds");  // afterwards
    QTest::addColumn<qint64>("withdrawing");

    QTest::newRow("100") << "demo2" << Pay << "100"
                         << "成功" << qint64(248050) << qint64(10000);
    QTest::newRow("30,000") << "demo5" << Pay << "30000.00"
                            << "成功" << qint64(2000000) << qint64(3000000);
    QTest::newRow("99.99") << "demo2" << Pay << "99.99"
                           << "提现金额不能小于100元" << qint64(258050) << qint64(0);
    QTest::newRow("30,000.01") << "demo5" << Pay << "30000.01"
                               << "单次提现金额不能大于3万元" << qint64(5000000) << qint64(0);
    // Passing the login password as the pay password yields "失败", the exact text the core judge
    // reads as PayPasswordRefused.
    QTest::newRow("wrong pay password") << "demo2" << Login << "100"
                                        << "失败" << qint64(258050) << qint64(0);
    QTest::newRow("no card") << "demo1" << Pay << "100"
                             << "您尚未绑定提现银行卡,请先进行银行卡绑定" << qint64(12000)
                             << qint64(0);
    QTest::newRow("above the balance") << "demo4" << Pay << "5000.01"
                                       << "提现金额不能大于账户资金" << qint64(500000) << qint64(0);
    QTest::newRow("pending") << "demo3" << Pay << "100"
                             << "为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
                                "请等待您账户中上一提现订单处理完成后再次提交"
                             << qint64(1000000) << qint64(20000);
}

void TestFundsService::withdrawal()
{
    QFETCH(QString, account);
    QFETCH(QString, payPassword);
    QFETCH(QString, amount);
    QFETCH(QString, reply);
    QFETCH(qint64, funds);
    QFETCH(qint64, withdrawing);

    const ReplyFields fields(
        call(QStringLiteral("tixian.php"), {account, Login, payPassword, amount}));
    QCOMPARE(fields.text(1), reply);
    const AccountRecord after = *this->account(account);
    QCOMPARE(after.funds, funds);
    QCOMPARE(after.withdrawing, withdrawing);
    if (reply == QStringLiteral("成功")) {
        QCOMPARE(fields.count(), 4);
        // Items 2 and 3 must parse as exact cents matching what was stored, so the reply and the
        // database cannot disagree.
        QCOMPARE(Cents::parse(fields.text(2)).value_or(-1), funds);
        QCOMPARE(Cents::parse(fields.text(3)).value_or(-1), withdrawing);
        QCOMPARE(fields.text(4), after.withdrawalDue);
        const QDateTime due =
            QDateTime::fromString(fields.text(4), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The due time must lie ahead and fall on a weekday, since dayOfWeek() gives 1 to 5 for
        // Monday to Friday.
        QVERIFY(due > QDateTime::currentDateTime());
        QVERIFY(due.date().dayOfWeek() <= 5);
        FundsLedger ledger(m_database.get());
        // Success must leave exactly one withdrawal in the ledger for the account.
        QCOMPARE(ledger.withdrawals(account).size(), 1);
    }
}

void TestFundsService::oneWithdrawalAtATime()
{
    // Two requests sent together: the second finds the first pending.
    auto first = m_client->call(QStringLiteral("tixian.php"),
                                {QStringLiteral("demo2"), Login, Pay, QStringLiteral("100")});
    // Both requests are started before either is awaited, so they are in flight together.
    auto second = m_client->call(QStringLiteral("tixian.php"),
                                 {QStringLiteral("demo2"), Login, Pay, QStringLiteral("200")});
    const QString a = QCoro::waitFor(std::move(first)).text;
    const QString b = QCoro::waitFor(std::move(second)).text;
    // Exactly one of the two may succeed, whichever the server handled first.
    QCOMPARE(int(a.startsWith(QStringLiteral("成功"))) + int(b.startsWith(QStringLiteral("成功"))),
             1);
    const AccountRecord after = *account(QStringLiteral("demo2"));
    // Whichever amount went through, funds plus pending must still equal demo2's starting 258050
    // cents.
    QCOMPARE(after.funds + after.withdrawing, 258050);
}

// Transfers in move cash into credit and transfers out move credit into cash, and the reply gives
// both new balances with two decimals: in 50 leaves 70.00 and 55.00. Both limits are inclusive, so
// 120.00 passes but 120.01 does not, and out 5.01 exceeds the 5.00 credit. Out 0.00 is refused,
// and every refusal leaves both balances as seeded.
void TestFundsService::transfers_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<qint64>("funds");
    QTest::addColumn<qint64>("credit");

    // demo1: cash 120.00, credit 5.00.
    QTest::newRow("in 50") << "zhuanru.php"
                           << "demo1"
                           << "50"
                           << "成功#<>#70.00#<>#55.00" << qint64(7000) << qint64(5500);
    QTest::newRow("in the whole balance") << "zhuanru.php"
                                          << "demo1"
                                          << "120.00"
                                          << "成功#<>#0.00#<>#125.00" << qint64(0) << qint64(12500);
    QTest::newRow("in 49.99") << "zhuanru.php"
                              << "demo1"
                              << "49.99"
                              << "单次转入资金需在50元以上" << qint64(12000) << qint64(500);
    QTest::newRow("in above the balance")
        << "zhuanru.php"
        << "demo1"
        << "120.01"
        << "转入的资金不能大于账户可用资金" << qint64(12000) << qint64(500);
    QTest::newRow("out 0.5") << "zhuanchu.php"
                             << "demo1"
                             << "0.50"
                             << "成功#<>#120.50#<>#4.50" << qint64(12050) << qint64(450);
    QTest::newRow("out above the credit")
        << "zhuanchu.php"
        << "demo1"
        << "5.01"
        << "转出的信用点不能大于账户可用信用点" << qint64(12000) << qint64(500);
    QTest::newRow("out zero") << "zhuanchu.php"
                              << "demo1"
                              << "0.00"
                              << "转换金额有误" << qint64(12000) << qint64(500);
}

void TestFundsService::transfers()
{
    QFETCH(QString, script);
    QFETCH(QString, account);
    QFETCH(QString, amount);
    QFETCH(QString, reply);
    QFETCH(qint64, funds);
    QFETCH(qint64, credit);

    // The fields are account, login password and amount, for either script.
    QCOMPARE(call(script, {account, Login, amount}), reply);
    const AccountRecord after = *this->account(account);
    QCOMPARE(after.funds, funds);
    QCOMPARE(after.credit, credit);
}

// As in the core test: a QCoreApplication without a GUI, with the .moc include for the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestFundsService)
#include "tst_funds_service.moc"
