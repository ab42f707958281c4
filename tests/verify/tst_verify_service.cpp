// The demo service's verification side spoken to with the client's own exchange classes:
// bianminchaxun.php for the four kinds (charges, refusals, the query ledger), the
// ID-number information page read by the client's scraper, and the web tool pages.
#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "data/IdNumber.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/VerifyLedger.h"

#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"
#include "verify/core/IdInfoLookup.h"
#include "verify/core/QueryKinds.h"
#include "verify/core/ToolPageTable.h"
#include "verify/core/VerifyQueryExchange.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using Kind = VerifyQueryOutcome::Kind;
// Registers the outcome kind, so queries_data can carry it in a column.
Q_DECLARE_METATYPE(VerifyQueryOutcome::Kind)

namespace {

// These two people's names and ID numbers are linked in the demo data, so each ID matches one name
// and not the other.
const QString Zhang = QStringLiteral("张明远");
const QString ZhangId = QStringLiteral("110105198506123016");
const QString Li = QStringLiteral("李晓燕");
const QString LiId = QStringLiteral("310104199202184026");

} // namespace

class VerifyServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void queries_data();
    void queries();
    void photoIsAnImage();
    void idNumbers_data();
    void idNumbers();
    void idPage_data();
    void idPage();
    void toolPages_data();
    void toolPages();

private:
    // Returns a seeded account's credit in cents. The pointer from account() is used unchecked, so
    // the account must exist.
    qint64 credit(const QString& account) { return m_database.account(account)->credit; }
    // Builds the address of the server's outside port, used for the ID page and the tool pages.
    // The service client instead talks to servicePort.
    QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server->outsidePort());
    }

    QTemporaryDir m_dir;
    DemoDatabase m_database;
    DemoServer* m_server = nullptr;
    HttpTransport* m_transport = nullptr;
    ServiceClient* m_client = nullptr;
};

void VerifyServiceTest::initTestCase()
{
    RequestLog::setEnabled(false);
    // The demo database is created and seeded inside a temporary directory, so each run starts
    // from the seeded state.
    QVERIFY2(DemoSeed::open(m_database, m_dir.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(m_database.errorString()));
    m_server = new DemoServer(&m_database, this);
    // Listens on localhost with every port argument 0. The ports actually used are read back
    // afterwards through servicePort and outsidePort.
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    m_transport = new HttpTransport(this);
    // The transport and client are children of the test object. The client's base address ends
    // with a slash, ahead of the script names.
    m_client = new ServiceClient(
        m_transport, QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort()), this);
}

// Each row is one full query against the server: account, pay password, kind and values, the
// expected outcome kind, a detail whose meaning depends on that kind, and the credit in cents the
// query should cost.
void VerifyServiceTest::queries_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("pay");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("query");
    QTest::addColumn<Kind>("expected");
    QTest::addColumn<QString>("detail"); // verdict, error code or the whole reply
    QTest::addColumn<int>("charge");     // cents

    const QString pay = DemoSeed::payPassword();
    const QString id = QueryKinds::idCard();
    const QString phone = QueryKinds::phone();
    const QString bank = QueryKinds::bankCard();
    const QString firm = QueryKinds::enterprise();
    // A successful query costs 200 cents; every mismatch, failure or refusal in these rows costs
    // nothing.
    QTest::newRow("id match") << "demo3" << pay << id << QStringList{Zhang, ZhangId}
                              << Kind::IdMatch << "一致" << 200;
    QTest::newRow("id other name")
        << "demo3" << pay << id << QStringList{Zhang, LiId} << Kind::IdVerdict << "不一致" << 0;
    QTest::newRow("id nobody") << "demo3" << pay << id
                               << QStringList{Zhang, IdNumber::complete(
                                                         QStringLiteral("44030519991231001"))}
                               << Kind::IdVerdict << "无此身份证号码" << 0;
    // This number differs from ZhangId only in its last digit, and the server answers with error
    // 1001 instead of a verdict.
    QTest::newRow("id malformed") << "demo3" << pay << id
                                  << QStringList{Zhang, QStringLiteral("110105198506123017")}
                                  << Kind::QueryFailed << "1001" << 0;
    // queries lower-cases this row's ID number before sending it, and the match must still hold.
    QTest::newRow("id lower-case x sent")
        << "demo3" << pay << id << QStringList{Li, LiId} << Kind::IdMatch << "一致" << 200;
    QTest::newRow("wrong pay password")
        << "demo3"
        << "nope" << id << QStringList{Zhang, ZhangId} << Kind::WrongPayPassword << "" << 0;
    // demo1 is refused outright with the level message, which becomes the whole Other text.
    QTest::newRow("lowest level") << "demo1" << pay << id << QStringList{Zhang, ZhangId}
                                  << Kind::Other << "当前级别不能使用该功能" << 0;
    // Each kind runs under an account that may use it: demo2 for phones, demo5 for bank cards and
    // demo4 for enterprises.
    QTest::newRow("phone match") << "demo2" << pay << phone
                                 << QStringList{Zhang, ZhangId, QStringLiteral("13912345678")}
                                 << Kind::Result << "三要素一致(移动 实名登记)" << 200;
    // In these rows, phone, bank and enterprise failures use 2xxx, 3xxx and 4xxx codes
    // respectively.
    QTest::newRow("phone mismatch")
        << "demo2" << pay << phone << QStringList{Li, ZhangId, QStringLiteral("13912345678")}
        << Kind::QueryFailed << "2002" << 0;
    QTest::newRow("phone unknown")
        << "demo2" << pay << phone << QStringList{Zhang, ZhangId, QStringLiteral("13900000000")}
        << Kind::QueryFailed << "2001" << 0;
    QTest::newRow("bank match") << "demo5" << pay << bank
                                << QStringList{Li, LiId, QStringLiteral("6217000010002223334")}
                                << Kind::Result << "三要素一致(开户行：中国建设银行)" << 200;
    QTest::newRow("bank mismatch")
        << "demo5" << pay << bank << QStringList{Zhang, LiId, QStringLiteral("6217000010002223334")}
        << Kind::QueryFailed << "3002" << 0;
    QTest::newRow("bank malformed")
        << "demo5" << pay << bank << QStringList{Li, LiId, QStringLiteral("6217-0000")}
        << Kind::QueryFailed << "3003" << 0;
    // Only the start of the record is given, because queries compares Result verdicts by prefix.
    QTest::newRow("enterprise by licence")
        << "demo4" << pay << firm << QStringList{QStringLiteral("110105012345678")} << Kind::Result
        << "enterpriseName:\"北京远航科技有限公司\"" << 200;
    QTest::newRow("enterprise unknown")
        << "demo4" << pay << firm << QStringList{QStringLiteral("某某公司")} << Kind::QueryFailed
        << "4001" << 0;
}

void VerifyServiceTest::queries()
{
    QFETCH(QString, account);
    QFETCH(QString, pay);
    QFETCH(QString, kind);
    QFETCH(QStringList, query);
    QFETCH(Kind, expected);
    QFETCH(QString, detail);
    QFETCH(int, charge);

    // Credit and ledger size are read before the call, so the charge and the new entry can be
    // measured as differences. The ledger count is -1 when the server does not serve the
    // verification script, which fails the next check.
    const qint64 before = credit(account);
    const qsizetype records = m_server->scripts().contains(VerifyQueryExchange::script())
                                  ? VerifyLedger(&m_database).entries(account).size()
                                  : -1;
    QVERIFY(records >= 0);
    // Only this one row has its ID number lower-cased, after the data row was built.
    if (QTest::currentDataTag() == QByteArray("id lower-case x sent"))
        query[1] = query[1].toLower();
    const QStringList fields =
        VerifyQueryExchange::requestFields(account, DemoSeed::loginPassword(), pay, kind, query);
    // Runs the whole exchange, request and then judge, and blocks on the coroutine until it
    // finishes.
    const VerifyQueryOutcome outcome =
        QCoro::waitFor(VerifyQueryExchange::run(*m_client, fields, kind));
    QCOMPARE(outcome.kind, expected);
    // The detail column is read according to the kind: the error code for failures, the whole
    // reply for Other, a verdict prefix for results and the exact verdict otherwise.
    switch (expected) {
    case Kind::QueryFailed:
        QCOMPARE(outcome.errorCode, detail);
        break;
    case Kind::Other:
        QCOMPARE(outcome.text, detail);
        break;
    case Kind::Result:
        QVERIFY2(outcome.verdict.startsWith(detail), qPrintable(outcome.verdict));
        break;
    default:
        QCOMPARE(outcome.verdict, detail);
    }
    // Stored credit must drop by exactly the row's charge: 200 cents for a match, none otherwise.
    QCOMPARE(credit(account), before - charge);
    // The reply's balance is in yuan. Times 100 and rounded, it must equal the stored credit after
    // the charge; for example, 12.34 stands for 1234 cents.
    if (expected == Kind::IdMatch || expected == Kind::Result)
        QCOMPARE(qRound64(outcome.creditBalance * 100), before - charge);
    // Every query that reached its data is kept; refusals before it are not.
    const bool kept = expected != Kind::WrongPayPassword && expected != Kind::Other;
    const QList<VerifyLedger::Entry> entries = VerifyLedger(&m_database).entries(account);
    // Each kept query adds exactly one ledger entry. The newest entry must come first, because its
    // charge is compared with this query's charge.
    QCOMPARE(entries.size(), records + (kept ? 1 : 0));
    if (kept)
        QCOMPARE(entries.first().charge, charge);
}

// Calls the script directly rather than through run, to see the raw reply. Its photo field arrives
// with escaped slashes and CRLF breaks, which judge must remove before the bytes load as a 102 by
// 126 image.
void VerifyServiceTest::photoIsAnImage()
{
    const QStringList fields = VerifyQueryExchange::requestFields(
        QStringLiteral("demo5"), DemoSeed::loginPassword(), DemoSeed::payPassword(),
        QueryKinds::idCard(), {Zhang, ZhangId});
    const ServiceReply reply =
        QCoro::waitFor(m_client->call(VerifyQueryExchange::script(), fields));
    QVERIFY(reply.text.contains(QStringLiteral("\\/")));
    QVERIFY(reply.text.contains(QStringLiteral("\r\n")));
    const VerifyQueryOutcome outcome = VerifyQueryExchange::judge(QueryKinds::idCard(), reply);
    QCOMPARE(outcome.kind, Kind::IdMatch);
    QImage photo;
    QVERIFY(photo.loadFromData(outcome.photo));
    QCOMPARE(photo.size(), QSize(102, 126));
}

// Checks validity and the values read from the number alone: gender and issuing place. The
// 15-digit old form is accepted too.
void VerifyServiceTest::idNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("place");
    QTest::newRow("zhang") << ZhangId << true << "男"
                           << "北京市朝阳区";
    QTest::newRow("li") << LiId << true << "女"
                        << "上海市徐汇区";
    QTest::newRow("x check") << IdNumber::complete(QStringLiteral("44030419900101005")) << true
                             << "男"
                             << "广东省深圳市福田区";
    QTest::newRow("old form") << "440305850612301" << true << "男"
                              << "广东省深圳市南山区";
    // Identical to ZhangId except for the last digit, so it fails the check.
    QTest::newRow("wrong check") << "110105198506123017" << false << ""
                                 << "";
    // 30 February does not exist, so the completed number is still invalid.
    QTest::newRow("no such day") << IdNumber::complete(QStringLiteral("11010519850230301")) << false
                                 << ""
                                 << "";
    // With 99 as its leading digits the completed number is invalid.
    QTest::newRow("no province") << IdNumber::complete(QStringLiteral("99010519850612301")) << false
                                 << ""
                                 << "";
}

void VerifyServiceTest::idNumbers()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QFETCH(QString, gender);
    QFETCH(QString, place);
    const IdNumber id(number);
    QCOMPARE(id.isValid(), valid);
    // Gender and place are compared only for valid numbers, since invalid ones have no expected
    // values.
    if (valid) {
        QCOMPARE(id.gender(), gender);
        QCOMPARE(id.issuingPlace(), place);
    }
}

// The server builds the page from any valid number, not only from seeded people; for example, the
// leap day 29 February 2000.
void VerifyServiceTest::idPage_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("matches");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("place");
    QTest::newRow("zhang") << ZhangId << 3 << "男"
                           << "1985年06月12"
                           << "北京市朝阳区";
    QTest::newRow("any valid number")
        << IdNumber::complete(QStringLiteral("51010720000229002")) << 3 << "女"
        << "2000年02月29"
        << "四川省成都市武侯区";
    // Invalid numbers and query characters produce a page with no value cells, so matches is 0.
    // queryUrl escapes the special characters, so they reach the server as part of the number.
    QTest::newRow("malformed") << "110105198506123017" << 0 << ""
                               << ""
                               << "";
    QTest::newRow("query characters") << "1&B1=x#" << 0 << ""
                                      << ""
                                      << "";
}

void VerifyServiceTest::idPage()
{
    QFETCH(QString, number);
    QFETCH(int, matches);
    QFETCH(QString, gender);
    QFETCH(QString, birth);
    QFETCH(QString, place);
    // Fetches the page through the outside port and scrapes it with the client's scraper; only the
    // info part of the result is used.
    const IdBasicInfo info = QCoro::waitFor(IdInfoLookup::run(*m_client, origin(), number)).info;
    QCOMPARE(info.matches, matches);
    QCOMPARE(info.gender, gender);
    QCOMPARE(info.birthDate, birth);
    QCOMPARE(info.issuingPlace, place);
}

void VerifyServiceTest::toolPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("contains");
    // With an empty base, each address is a bare path, which toolPages appends to origin.
    QTest::newRow("qr page") << ToolPageTable::startPageAddress(QString()) << "qr.svg?text=";
    QTest::newRow("qr picture") << "/tools/qrcode/qr.svg?text=Vardelo"
                                << "<svg";
    QTest::newRow("md5 page") << ToolPageTable::pageAddress(QString(), QStringLiteral("MD5加解密"))
                              << "计算MD5";
    // This is the well-known MD5 of "abc". The next row checks that percent-encoded UTF-8 text is
    // hashed as those bytes.
    QTest::newRow("md5 digest") << "/tools/md5/digest?text=abc"
                                << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("md5 digest utf-8") << "/tools/md5/digest?text=%E4%B8%AD"
                                      << "aed1dfbc31703955e64806b799b67645";
    QTest::newRow("tax") << ToolPageTable::pageAddress(QString(), QStringLiteral("个税计算"))
                         << "速算扣除数";
    // A tool that would need outside data answers with a page saying so rather than querying
    // anything.
    QTest::newRow("needs network")
        << ToolPageTable::pageAddress(QString(), QStringLiteral("快递查询"))
        << "“快递查询”要向外部数据服务查询";
}

void VerifyServiceTest::toolPages()
{
    QFETCH(QString, path);
    QFETCH(QString, contains);
    // Fetches straight through the transport, not ServiceClient. On failure the first 300 bytes of
    // the body are shown.
    const QByteArray body = QCoro::waitFor(m_transport->getFile(origin() + path));
    QVERIFY2(QString::fromUtf8(body).contains(contains), body.left(300).constData());
}

QTEST_GUILESS_MAIN(VerifyServiceTest)
#include "tst_verify_service.moc"
