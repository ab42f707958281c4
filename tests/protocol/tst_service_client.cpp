/*
 * Drives ServiceClient over a real HttpTransport against loopback HTTP and HTTPS fixtures, and
 * against a port where nothing listens. Each data-driven test follows the same steps: it sets the
 * fixture's canned response, optionally holds it, builds a fresh transport and client, and awaits
 * the coroutine synchronously. It then checks the reply, the requests the fixture recorded and the
 * log lines. Both fixtures are started once in initTestCase, and init clears their records so each
 * row sees only its own traffic. A message handler, installed around each call, collects the
 * "vardelo.service" lines to prove the log names scripts and reasons but never field values.
 */
#include "LoopbackHttpFixture.h"
#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"

#include <QSslConfiguration>
#include <QtTest>

#include <qcoro/qcorotask.h>

class TestServiceClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void call_data();
    void call();
    void failureReason_data();
    void failureReason();
    void outsideCall_data();
    void outsideCall();

private:
    LoopbackHttpFixture m_server;
    LoopbackHttpFixture m_tlsServer;
    // Port for the "down" rows, where a connection must fail; it stays zero until initTestCase
    // sets it.
    quint16 m_deadPort = 0;
};

void TestServiceClient::initTestCase()
{
    QVERIFY(m_server.start());
    QVERIFY(m_tlsServer.startTls());
    m_deadPort = LoopbackHttpFixture::unusedPort();
    // The TLS fixture's own certificate is trusted like any certificate authority.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(LoopbackHttpFixture::tlsCertificate());
    // This changes the process-wide default, so it is done once before any row, and the "tls" rows
    // rely on it.
    QSslConfiguration::setDefaultConfiguration(tls);
}

void TestServiceClient::init()
{
    // Requests pile up across rows. Without this, the 0-or-1 request count in call would also see
    // earlier rows' traffic.
    m_server.clearRequests();
    m_tlsServer.clearRequests();
}

void TestServiceClient::call_data()
{
    QTest::addColumn<QString>("server"); // "plain", "tls" or "down"
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("replyBytes");  // what the server answers
    QTest::addColumn<QByteArray>("postedBytes"); // empty: nothing may arrive
    // True when the client rejects the fields before anything is sent.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");

    const QString loginReply = QStringLiteral("登录成功#<>#张三#<>#个人普通版");
    // The posted frame is "zb_", then "#<>#", then each field followed by "#<>#", then a final
    // token. The first field shows up in the frame as its GBK form, not as UTF-8.
    QTest::newRow("login: GBK both ways")
        << QStringLiteral("plain") << QStringLiteral("denglu.php")
        << QStringList{QStringLiteral("张三"), QStringLiteral("abc123"), QStringLiteral("2.35"),
                       QStringLiteral("PC")}
        << GbkText::encode(loginReply)
        << QByteArray("zb_#<>#\xd5\xc5\xc8\xfd#<>#abc123#<>#2.35#<>#PC#<>#"
                      "744e079be2fad6b3cdcaba1b1aae30c3")
        << false << loginReply;
    // This is the same frame as the plain row, only over the TLS fixture, whose certificate
    // initTestCase trusted.
    QTest::newRow("login over https")
        << QStringLiteral("tls") << QStringLiteral("denglu.php")
        << QStringList{QStringLiteral("张三"), QStringLiteral("abc123"), QStringLiteral("2.35"),
                       QStringLiteral("PC")}
        << GbkText::encode(loginReply)
        << QByteArray("zb_#<>#\xd5\xc5\xc8\xfd#<>#abc123#<>#2.35#<>#PC#<>#"
                      "744e079be2fad6b3cdcaba1b1aae30c3")
        << false << loginReply;
    // With no fields the frame is just prefix, separator and token. The reply's trailing space
    // survives decoding, so no trimming happens.
    QTest::newRow("no fields, reply kept as it is")
        << QStringLiteral("plain") << QStringLiteral("zx.php") << QStringList()
        << QByteArray("\xb3\xc9\xb9\xa6 ") << QByteArray("zb_#<>#6abea510b5aaa0ebf6066df19b0855ad")
        << false << QStringLiteral("成功 ");
    // One empty field gives two separators back to back. An empty reply is not a refusal: refused
    // stays false while the text and empty() report nothing.
    QTest::newRow("empty reply") << QStringLiteral("plain") << QStringLiteral("shuaxin.php")
                                 << QStringList{QString()} << QByteArray()
                                 << QByteArray("zb_#<>##<>#6abea510b5aaa0ebf6066df19b0855ad")
                                 << false << QString();
    // postedBytes is empty, so call asserts that no request reached the fixture. The "x" reply
    // therefore never comes back as text.
    QTest::newRow("separator inside a field: refused, nothing sent")
        << QStringLiteral("plain") << QStringLiteral("xgmm.php")
        << QStringList{QStringLiteral("a"), QStringLiteral("new#<>#pass")} << QByteArray("x")
        << QByteArray() << true << QString();
    // The field "农业银行#<>" followed by the separator would read "农业银行#<>#<>#工资卡". Splitting that at
    // the first "#<>#" leaves "<>#工资卡" as the next field, so a trailing fragment must be refused
    // too.
    QTest::newRow("separator fragment at a field's end: refused, nothing sent")
        << QStringLiteral("plain") << QStringLiteral("bdyhk.php")
        << QStringList{QStringLiteral("农业银行#<>"), QStringLiteral("工资卡")} << QByteArray("x")
        << QByteArray() << true << QString();
    QTest::newRow("line break: refused, nothing sent")
        << QStringLiteral("plain") << QStringLiteral("bdyhk.php")
        << QStringList{QStringLiteral("工资卡\r\n")} << QByteArray("x") << QByteArray() << true
        << QString();
    QTest::newRow("character outside GBK: refused, nothing sent")
        << QStringLiteral("plain") << QStringLiteral("shezhixinqing.php")
        << QStringList{QStringLiteral("开心\U0001F600")} << QByteArray("x") << QByteArray() << true
        << QString();
    // Nothing listens on the dead port, so the plain fixture records nothing. The row is still not
    // refused, because the fields are valid.
    QTest::newRow("server down: empty reply")
        << QStringLiteral("down") << QStringLiteral("denglu.php")
        << QStringList{QStringLiteral("a")} << QByteArray() << QByteArray() << false << QString();
}

void TestServiceClient::call()
{
    QFETCH(QString, server);
    QFETCH(QString, script);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, replyBytes);
    QFETCH(QByteArray, postedBytes);
    QFETCH(bool, refused);
    QFETCH(QString, text);

    // The "down" rows use the plain fixture only for setup and the request check. Their URL points
    // at the dead port.
    LoopbackHttpFixture& fixture = server == QLatin1String("tls") ? m_tlsServer : m_server;
    fixture.setResponse("/" + script.toLatin1(), {200, {}, replyBytes});
    const QString baseUrl = server == QLatin1String("down")
                                ? QStringLiteral("http://127.0.0.1:%1/").arg(m_deadPort)
                                : fixture.baseUrl();
    HttpTransport transport;
    ServiceClient client(&transport, baseUrl);
    // waitFor spins an event loop until the coroutine finishes, which lets the fixture, living in
    // the same thread, accept and answer.
    const ServiceReply reply = QCoro::waitFor(client.call(script, fields));
    QCOMPARE(reply.refused, refused);
    // A refused call says why, in words for the user.
    QCOMPARE(reply.refusal.isEmpty(), !refused);
    QCOMPARE(reply.text, text);
    // In every row, success or refusal, empty() tracks whether the decoded text is empty.
    QCOMPARE(reply.empty(), text.isEmpty());

    const QList<RecordedRequest> requests = fixture.requests();
    QCOMPARE(requests.size(), postedBytes.isEmpty() ? 0 : 1);
    if (postedBytes.isEmpty())
        return;
    const RecordedRequest& request = requests.first();
    QCOMPARE(request.requestLine, "POST /" + script.toLatin1() + " HTTP/1.1");
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // Content-Length counts encoded bytes, not characters. In the login rows the two-character
    // name takes four bytes.
    QCOMPARE(request.header("Content-Length"), QByteArray::number(postedBytes.size()));
    // The Referer is the base URL with the script appended, so baseUrl must end in a slash.
    QCOMPARE(request.header("Referer"), (baseUrl + script).toLatin1());
    QCOMPARE(request.body, postedBytes);
}

namespace {

// The lines the service log category writes while it lives.
class ServiceLogCapture
{
public:
    // The lines are static because the handler must be a captureless lambda to convert to
    // QtMessageHandler. Clearing them here gives each capture a fresh start. Messages from other
    // categories are swallowed, not passed on.
    ServiceLogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                if (QLatin1String(context.category) == QLatin1String("vardelo.service"))
                    s_lines << message;
            });
    }
    // Restores whatever handler was installed before, so later rows log normally.
    ~ServiceLogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

void TestServiceClient::failureReason_data()
{
    // Keys: "separator", "down", "empty", "empty 500", "large", "hold", "stale".
    QTest::addColumn<QString>("setup"); // how the exchange fails
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused frame") << "separator"
                                   << "refused frame";
    // Only the prefix is compared; the connection error text that follows comes from the
    // transport.
    QTest::newRow("nobody listening") << "down"
                                      << "connection: ";
    QTest::newRow("empty answer") << "empty"
                                  << "empty reply";
    // A failed empty answer carries its HTTP status in parentheses.
    QTest::newRow("empty answer with a status") << "empty 500"
                                                << "empty reply (HTTP 500)";
    QTest::newRow("too large") << "large"
                               << "too large";
    QTest::newRow("past the deadline") << "hold"
                                       << "deadline";
    QTest::newRow("another login meanwhile") << "stale"
                                             << "late reply";
}

void TestServiceClient::failureReason()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    const QString script = QStringLiteral("zhuanzhang.php");
    const QString secret = QStringLiteral("pay-secret-991");
    QStringList fields{QStringLiteral("demo2"), secret};
    // The separator inside a field makes this a refusal, which still writes exactly one log line.
    if (setup == QLatin1String("separator"))
        fields << QStringLiteral("a#<>#b");
    if (setup == QLatin1String("empty 500"))
        m_server.setReplyText("/" + script.toLatin1(), QString(), 500);
    else if (setup == QLatin1String("large"))
        m_server.setResponse("/" + script.toLatin1(),
                             {200, {}, QByteArray(HttpTransport::MaxReplyBytes + 1, 'x')});
    else
        m_server.setReplyText("/" + script.toLatin1(), QString());
    m_server.holdReplies(setup == QLatin1String("hold") || setup == QLatin1String("stale"));

    HttpTransport transport;
    // Only "hold" gets the 300 ms deadline. The other rows get 20 s, so they fail for their own
    // reason before any deadline.
    transport.setExchangeDeadline(setup == QLatin1String("hold") ? 300 : 20000);
    ServiceClient client(&transport, setup == QLatin1String("down")
                                         ? QStringLiteral("http://127.0.0.1:%1/").arg(m_deadPort)
                                         : m_server.baseUrl());
    // The client reads the login generation through this source. The "stale" row bumps it to 2
    // once the request arrives, then releases the held reply, so the answer comes back under a
    // newer generation.
    quint64 generation = 1;
    client.setGenerationSource([&generation] { return generation; });
    if (setup == QLatin1String("stale")) {
        // Another login while the request is out, then the answer.
        QObject::connect(&m_server, &LoopbackHttpFixture::requestReceived, &m_server, [&] {
            generation = 2;
            m_server.releaseHeld();
        });
    }

    // The capture starts only after setup, so it holds just the call's lines.
    ServiceLogCapture log;
    const ServiceReply reply = QCoro::waitFor(client.call(script, fields));
    m_server.holdReplies(false);
    m_server.releaseHeld();
    // The lambda captures the local generation by reference. Disconnecting keeps a later row's
    // request from touching it after this function returns.
    QObject::disconnect(&m_server, &LoopbackHttpFixture::requestReceived, nullptr, nullptr);

    QVERIFY(reply.empty());
    QVERIFY2(reply.failure.startsWith(reason), qPrintable(reply.failure));
    // One line naming the script and the reason, and no field value.
    const QStringList lines = ServiceLogCapture::lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(script), qPrintable(lines.first()));
    if (setup != QLatin1String("stale"))
        QVERIFY2(lines.first().contains(reply.failure), qPrintable(lines.first()));
    // The secret appears only as a field value, so its absence shows fields are kept out of the
    // log.
    QVERIFY(!lines.first().contains(secret));
    QVERIFY(!lines.first().contains(QStringLiteral("demo2")));
}

void TestServiceClient::outsideCall_data()
{
    QTest::addColumn<QString>("how");   // "page" or "file"
    QTest::addColumn<QString>("setup"); // what happens while the call is out
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason"); // the failure's start; empty when it answered
    QTest::addColumn<bool>("stale");

    const QByteArray page = GbkText::encode(QStringLiteral("1|北京|移动"));
    // The length is given explicitly because the embedded zero bytes would cut a C-string
    // constructor short.
    const QByteArray picture("GIF89a\x01\x00\x01\x00", 10);
    QTest::newRow("page answered") << "page"
                                   << "answer" << page << "" << false;
    QTest::newRow("file answered") << "file"
                                   << "answer" << picture << "" << false;
    // Against the 404 row below, a page answers whatever its status, while a file fails on an
    // error status.
    QTest::newRow("page with a status still answers") << "page"
                                                      << "status 500" << page << "" << false;
    QTest::newRow("file not there") << "file"
                                    << "status 404" << picture << "no file (HTTP 404)" << false;
    QTest::newRow("empty page") << "page"
                                << "answer" << QByteArray() << "empty reply" << false;
    QTest::newRow("nobody listening") << "file"
                                      << "down" << picture << "connection: " << false;
    QTest::newRow("page past the deadline") << "page"
                                            << "hold" << page << "deadline" << false;
    QTest::newRow("page after another login: dropped") << "page"
                                                       << "stale" << page << "late reply" << true;
    QTest::newRow("file after a logout: dropped") << "file"
                                                  << "stale" << picture << "late reply" << true;
    // Here the generation also changes while the reply is held, but with Scope::NoAccount the
    // reply still lands and is not stale.
    QTest::newRow("file of no account lands whoever logs in")
        << "file"
        << "no account" << picture << "" << false;
}

void TestServiceClient::outsideCall()
{
    QFETCH(QString, how);
    QFETCH(QString, setup);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    QFETCH(bool, stale);
    // The number looked up travels in the query; the log names the page only.
    const QByteArray path = "/mobinfo.do";
    const QString number = QStringLiteral("13800138000");
    int status = 200;
    if (setup.startsWith(QLatin1String("status ")))
        status = setup.mid(7).toInt();
    m_server.setResponse(path, {status, {}, body});
    const bool held = setup == QLatin1String("hold") || setup == QLatin1String("stale") ||
                      setup == QLatin1String("no account");
    m_server.holdReplies(held);

    HttpTransport transport;
    transport.setExchangeDeadline(setup == QLatin1String("hold") ? 300 : 20000);
    ServiceClient client(&transport, m_server.baseUrl());
    quint64 generation = 1;
    client.setGenerationSource([&generation] { return generation; });
    if (setup == QLatin1String("stale") || setup == QLatin1String("no account")) {
        QObject::connect(&m_server, &LoopbackHttpFixture::requestReceived, &m_server, [&] {
            generation = 2;
            m_server.releaseHeld();
        });
    }
    const QString origin = setup == QLatin1String("down")
                               ? QStringLiteral("http://127.0.0.1:%1").arg(m_deadPort)
                               : m_server.baseUrl().chopped(1);
    const QString url = origin + QString::fromLatin1(path) + QStringLiteral("?mobilenum=") + number;
    const ServiceClient::Scope scope = setup == QLatin1String("no account")
                                           ? ServiceClient::Scope::NoAccount
                                           : ServiceClient::Scope::Account;

    // This turns on debug messages for the category, so lines the client writes at debug level
    // reach the capture. The rules are reset right after the call.
    QLoggingCategory::setFilterRules(QStringLiteral("vardelo.service.debug=true"));
    ServiceLogCapture log;
    const ServiceReply reply = QCoro::waitFor(
        how == QLatin1String("page") ? client.getPage(QStringLiteral("mobinfo.do"), url, scope)
                                     : client.getFile(QStringLiteral("mobinfo.do"), url, scope));
    QLoggingCategory::setFilterRules(QString());
    m_server.holdReplies(false);
    // Releases anything still held so the fixture is idle for the next row.
    m_server.releaseHeld();
    QObject::disconnect(&m_server, &LoopbackHttpFixture::requestReceived, nullptr, nullptr);

    QCOMPARE(reply.stale, stale);
    QVERIFY2(reason.isEmpty() ? reply.failure.isEmpty() : reply.failure.startsWith(reason),
             qPrintable(reply.failure));
    // An answer is kept only when it counts: a late one keeps nothing at all.
    const bool lands = reason.isEmpty();
    QCOMPARE(reply.answered(), lands);
    QCOMPARE(reply.bytes, lands ? body : QByteArray());
    if (how == QLatin1String("page"))
        QCOMPARE(reply.text, lands ? GbkText::decode(body) : QString());
    else
        QVERIFY(reply.text.isEmpty());

    // One line naming the page and the time it took, never the number it asked about.
    const QStringList lines = ServiceLogCapture::lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("mobinfo.do ")), qPrintable(lines.first()));
    QVERIFY2(lines.first().endsWith(QStringLiteral(" ms")), qPrintable(lines.first()));
    // The stale rows' line is not required to contain the failure text.
    if (!reason.isEmpty() && !stale)
        QVERIFY2(lines.first().contains(reply.failure), qPrintable(lines.first()));
    // The looked-up number travels only in the query. Its absence shows the URL is never logged
    // whole.
    QVERIFY(!lines.first().contains(number));
}

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_service_client.moc"
