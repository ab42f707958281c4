/*
 * Drives HttpTransport against a loopback HTTP fixture and checks what goes on the wire and what
 * comes back. Each test builds a fresh transport, runs its coroutine to completion with
 * QCoro::waitFor, and then inspects the requests the fixture recorded. init() clears that record
 * before each row, so counts start at zero. URLs in the tables use placeholders that expand to the
 * fixture's origin, its port, or a port with no listener.
 */
#include "LoopbackHttpFixture.h"
#include "protocol/GbkText.h"
#include "protocol/HostCookieJar.h"
#include "protocol/HttpTransport.h"

#include <QtTest>

#include <qcoro/qcorotask.h>

using Lines = QList<QByteArray>;

namespace {

// The Accept line the transport adds when the caller supplies none.
const QByteArray DefaultAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
// The transport adds this user agent, but the header text it reports back omits it, so wire()
// removes it before that comparison.
const QByteArray UserAgentLine = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Lines the network stack adds of its own; everything else on the wire is ours.
bool stackLine(const QByteArray& line)
{
    // Only the name before the colon is compared, in lower case, so the stack's own spelling of
    // these headers does not matter.
    static const QList<QByteArray> names{"host", "connection", "accept-encoding", "cookie"};
    return names.contains(line.left(line.indexOf(':')).toLower());
}

} // namespace

class TestHttpTransport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void transferTimeout();
    void wire_data();
    void wire();
    void cookies_data();
    void cookies();
    void replies_data();
    void replies();
    void failures_data();
    void failures();

private:
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()); }
    // Replaces {base}, {port} and {dead} in the table strings with values known only once the
    // fixture is running.
    QString expand(QString text) const
    {
        return text.replace(QLatin1String("{base}"), base())
            .replace(QLatin1String("{port}"), QString::number(m_server.port()))
            .replace(QLatin1String("{dead}"), QString::number(m_deadPort));
    }

    LoopbackHttpFixture m_server;
    // A port with no listener, so requests to it fail before reaching the fixture.
    quint16 m_deadPort = 0;
};

void TestHttpTransport::initTestCase()
{
    // Runs once for the whole class, so the fixture and its fixed routes stay up for all tests.
    QVERIFY(m_server.start());
    m_deadPort = LoopbackHttpFixture::unusedPort();
    QVERIFY(m_deadPort != 0);
    // "/drop" is the route the failures table expects to close the connection without an answer.
    m_server.setResponse("/", {200, {}, "ok"});
    m_server.setResponse("/ok", {200, {}, "ok"});
    m_server.setResponse("/drop", {200, {}, {}, true});
}

void TestHttpTransport::init()
{
    // Clearing before each row keeps request counts and indices such as requests.at(0) limited to
    // that row.
    m_server.clearRequests();
}

void TestHttpTransport::transferTimeout()
{
    // Qt has no transfer limit of its own; ours is in the range of the usual platform defaults.
    QVERIFY(HttpTransport::TransferTimeoutMs >= 10000);
    QVERIFY(HttpTransport::TransferTimeoutMs <= 120000);
}

void TestHttpTransport::wire_data()
{
    QTest::addColumn<QString>("url"); // {base} is the fixture's origin
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("headers"); // the caller's lines
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<Lines>("ours"); // our lines on the wire, in order ({base} expanded)
    QTest::addColumn<QByteArray>("sentBody");

    const QByteArray referer = "Referer: {base}/ok";
    const QByteArray language = "Accept-Language: zh-cn";

    // By default the Referer is the request URL itself, query included, and Accept-Language is
    // always added.
    QTest::newRow("GET with query")
        << QStringLiteral("{base}/ok?q=1&r=2") << QStringLiteral("GET") << QString() << QString()
        << QByteArray("GET /ok?q=1&r=2 HTTP/1.1")
        << Lines{DefaultAccept, "Referer: {base}/ok?q=1&r=2", language, UserAgentLine}
        << QByteArray();
    // An empty method becomes GET and the body is not sent.
    QTest::newRow("empty method is GET, body dropped")
        << QStringLiteral("{base}/ok") << QString() << QString() << QStringLiteral("abc")
        << QByteArray("GET /ok HTTP/1.1") << Lines{DefaultAccept, referer, language, UserAgentLine}
        << QByteArray();
    // The method text is sent as written, and "Get" is not changed to upper case.
    QTest::newRow("method text sent as written")
        << QStringLiteral("{base}/ok") << QStringLiteral("Get") << QString() << QString()
        << QByteArray("Get /ok HTTP/1.1") << Lines{DefaultAccept, referer, language, UserAgentLine}
        << QByteArray();
    // The request line uses "/" when the URL has no path, but the Referer keeps the URL as given.
    QTest::newRow("URL without path")
        << QStringLiteral("{base}") << QStringLiteral("GET") << QString() << QString()
        << QByteArray("GET / HTTP/1.1")
        << Lines{DefaultAccept, "Referer: {base}", language, UserAgentLine} << QByteArray();
    // Caller headers replace the defaults with the same name regardless of case, keep their own
    // spelling, and come before the added lines.
    QTest::newRow("caller's Accept in lower case, Referer in upper case")
        << QStringLiteral("{base}/ok") << QStringLiteral("GET")
        << QStringLiteral("accept: text/plain\r\nREFERER: http://elsewhere/\r\n") << QString()
        << QByteArray("GET /ok HTTP/1.1")
        << Lines{"accept: text/plain", "REFERER: http://elsewhere/", language, UserAgentLine}
        << QByteArray();
    // A last caller line without CR LF still counts, and the caller's User-Agent replaces the
    // default.
    QTest::newRow("caller's own user agent, last line without CR LF")
        << QStringLiteral("{base}/ok") << QStringLiteral("GET")
        << QStringLiteral("User-Agent: probe") << QString() << QByteArray("GET /ok HTTP/1.1")
        << Lines{"User-Agent: probe", DefaultAccept, referer, language} << QByteArray();
    // A POST with a body adds Content-Type and Content-Length after Accept-Language; the 13 is the
    // byte count of "zb_#<>#a#<>#b".
    QTest::newRow("POST frame") << QStringLiteral("{base}/ok") << QStringLiteral("POST")
                                << QString() << QStringLiteral("zb_#<>#a#<>#b")
                                << QByteArray("POST /ok HTTP/1.1")
                                << Lines{DefaultAccept,
                                         referer,
                                         language,
                                         "Content-Type: application/x-www-form-urlencoded",
                                         "Content-Length: 13",
                                         UserAgentLine}
                                << QByteArray("zb_#<>#a#<>#b");
    // "post" in lower case still sends the body, and Content-Length counts 4 GBK bytes for 2
    // characters.
    QTest::newRow("POST Chinese: GBK bytes, length in bytes")
        << QStringLiteral("{base}/ok") << QStringLiteral("post") << QString()
        << QStringLiteral("张三") << QByteArray("post /ok HTTP/1.1")
        << Lines{DefaultAccept,
                 referer,
                 language,
                 "Content-Type: application/x-www-form-urlencoded",
                 "Content-Length: 4",
                 UserAgentLine}
        << QByteArray("\xd5\xc5\xc8\xfd");
    // A caller Content-Type in any case suppresses the default, but Content-Length is still added.
    QTest::newRow("POST with the caller's Content-Type")
        << QStringLiteral("{base}/ok") << QStringLiteral("POST")
        << QStringLiteral("content-type: text/plain\r\n") << QStringLiteral("abc")
        << QByteArray("POST /ok HTTP/1.1")
        << Lines{"content-type: text/plain", DefaultAccept, referer, language,
                 "Content-Length: 3",        UserAgentLine}
        << QByteArray("abc");
    // With an empty body, neither length nor type is added, even for POST.
    QTest::newRow("empty POST: neither Content-Type nor Content-Length")
        << QStringLiteral("{base}/ok") << QStringLiteral("POST") << QString() << QString()
        << QByteArray("POST /ok HTTP/1.1") << Lines{DefaultAccept, referer, language, UserAgentLine}
        << QByteArray();
}

void TestHttpTransport::wire()
{
    QFETCH(QString, url);
    QFETCH(QString, method);
    QFETCH(QString, headers);
    QFETCH(QString, body);
    QFETCH(QByteArray, requestLine);
    QFETCH(Lines, ours);
    QFETCH(QByteArray, sentBody);

    HttpTransport transport;
    const HttpResult result =
        QCoro::waitFor(transport.request(expand(url), method, {}, headers, body));
    QCOMPARE(result.body, QByteArray("ok"));
    QCOMPARE(result.status, 200);

    const QList<RecordedRequest> requests = m_server.requests();
    QCOMPARE(requests.size(), 1);
    const RecordedRequest& request = requests.first();
    QCOMPARE(request.requestLine, requestLine);
    // Host must be the first header the fixture sees, ahead of every line the transport adds.
    QCOMPARE(request.headerNames().first().toLower(), QByteArray("host"));
    Lines onWire;
    // Stack-added lines are filtered out so the order of the transport's own lines can be compared
    // exactly.
    for (const QByteArray& line : request.headerLines) {
        if (!stackLine(line))
            onWire.append(line);
    }
    Lines expected;
    for (const QByteArray& line : ours)
        expected.append(expand(QString::fromLatin1(line)).toLatin1());
    QCOMPARE(onWire, expected);
    QCOMPARE(request.body, sentBody);

    // The header text handed back holds the same lines, without the user agent we add.
    Lines reported = GbkText::encode(result.sentHeaders).split('\n');
    QCOMPARE(reported.takeLast(), QByteArray());
    for (QByteArray& line : reported) {
        QVERIFY(line.endsWith('\r'));
        line.chop(1);
    }
    expected.removeAll(UserAgentLine);
    QCOMPARE(reported, expected);
}

void TestHttpTransport::cookies_data()
{
    QTest::addColumn<QByteArray>("setterPath");
    QTest::addColumn<int>("setterStatus");
    QTest::addColumn<QByteArray>("setCookie");
    QTest::addColumn<QString>("laterUrl");
    QTest::addColumn<QByteArray>("sentCookie");

    // A cookie set with Path=/sub must still reach a later POST to another path on the same host.
    QTest::newRow("GET under /sub, later POST elsewhere on the host")
        << QByteArray("/sub/zhyzm.php") << 200 << QByteArray("Set-Cookie: sid=abc; Path=/sub")
        << QStringLiteral("{base}/zhmm.php") << QByteArray("sid=abc");
    // Cookies are kept even from an error response, and the header name is matched
    // case-insensitively.
    QTest::newRow("cookie from an error response")
        << QByteArray("/sub/gone") << 404 << QByteArray("set-cookie: k=v")
        << QStringLiteral("{base}/ok") << QByteArray("k=v");
    // A Domain attribute naming another domain does not stop the cookie from being kept for the
    // host that sent it.
    QTest::newRow("foreign domain attribute: kept for the host")
        << QByteArray("/sub/d") << 200
        << QByteArray("Set-Cookie: d=1; Domain=other.example; Path=/sub")
        << QStringLiteral("{base}/ok") << QByteArray("d=1");
    QTest::newRow("another host does not get it")
        << QByteArray("/sub/zhyzm.php") << 200 << QByteArray("Set-Cookie: sid=abc; Path=/sub")
        << QStringLiteral("http://localhost:{port}/zhmm.php") << QByteArray();
}

void TestHttpTransport::cookies()
{
    QFETCH(QByteArray, setterPath);
    QFETCH(int, setterStatus);
    QFETCH(QByteArray, setCookie);
    QFETCH(QString, laterUrl);
    QFETCH(QByteArray, sentCookie);

    m_server.setResponse(setterPath, {setterStatus, {setCookie}, "img"});
    m_server.setResponse("/zhmm.php", {200, {}, "ok"});
    HttpTransport transport;
    const HttpResult first = QCoro::waitFor(
        transport.request(base() + QString::fromLatin1(setterPath), QStringLiteral("GET")));
    QCOMPARE(first.body, QByteArray("img"));
    // mid(12) drops the "Set-Cookie: " prefix; case is ignored because one row spells the name in
    // lower case.
    QVERIFY(first.responseHeaders.contains(QString::fromLatin1(setCookie.mid(12)),
                                           Qt::CaseInsensitive));
    // Exactly one cookie is stored, and its path is set to "/", which is why the later request to
    // /zhmm.php carries it.
    QCOMPARE(transport.cookieJar()->cookies().size(), 1);
    QCOMPARE(transport.cookieJar()->cookies().first().path(), QStringLiteral("/"));

    const HttpResult later = QCoro::waitFor(
        transport.request(expand(laterUrl), QStringLiteral("POST"), {}, {}, QStringLiteral("x")));
    QCOMPARE(later.body, QByteArray("ok"));
    const QList<RecordedRequest> requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    // The setter request carries no cookie; the later one must carry exactly the expected value.
    QCOMPARE(requests.at(0).headerCount("Cookie"), 0);
    QCOMPARE(requests.at(1).header("Cookie"), sentCookie);
}

void TestHttpTransport::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text"); // what RequestText gives
    QTest::addColumn<bool>("isFile");  // whether GetFile hands the body over

    // Each row is fetched three ways: raw request, requestText and getFile.
    QTest::newRow("GBK text") << 200 << GbkText::encode(QStringLiteral("登录成功#<>#张三"))
                              << QStringLiteral("登录成功#<>#张三") << true;
    // The text stops at the NUL, but the raw body keeps all 7 bytes.
    QTest::newRow("text ends at NUL, bytes do not")
        << 200 << QByteArray("\xb3\xc9\xb9\xa6\0\x01\x02", 7) << QStringLiteral("成功") << true;
    // A 500 or 404 body is still returned as text, but getFile gives nothing for it.
    QTest::newRow("server error body is still the reply")
        << 500 << GbkText::encode(QStringLiteral("维护")) << QStringLiteral("维护") << false;
    QTest::newRow("not found") << 404 << QByteArray("no such file")
                               << QStringLiteral("no such file") << false;
    // An empty 200 body gives empty text and an empty file, still counted as a file.
    QTest::newRow("empty body") << 200 << QByteArray() << QString() << true;
}

void TestHttpTransport::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(bool, isFile);

    m_server.setResponse("/reply", {status, {}, body});
    HttpTransport transport;
    // An empty method sends a GET, as the wire rows show.
    const HttpResult result =
        QCoro::waitFor(transport.request(base() + QStringLiteral("/reply"), QString()));
    QCOMPARE(result.status, status);
    QCOMPARE(result.body, body);
    QCOMPARE(QCoro::waitFor(transport.requestText(base() + QStringLiteral("/reply"),
                                                  QStringLiteral("POST"), {}, {},
                                                  QStringLiteral("zb_"))),
             text);
    QCOMPARE(QCoro::waitFor(transport.getFile(base() + QStringLiteral("/reply"))),
             isFile ? body : QByteArray());
    // Each of the three calls must reach the fixture exactly once.
    QCOMPARE(m_server.requestCount(), 3);
}

void TestHttpTransport::failures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("received"); // requests the fixture saw

    // Methods other than GET and POST are expected never to reach the server.
    QTest::newRow("PUT is not sent") << QStringLiteral("{base}/ok") << QStringLiteral("PUT") << 0;
    QTest::newRow("DELETE is not sent")
        << QStringLiteral("{base}/ok") << QStringLiteral("DELETE") << 0;
    QTest::newRow("server down") << QStringLiteral("http://127.0.0.1:{dead}/denglu.php")
                                 << QStringLiteral("POST") << 0;
    QTest::newRow("connection closed without an answer")
        << QStringLiteral("{base}/drop") << QStringLiteral("GET") << 1;
    // An unparsable port, a missing host and HTTPS against plain HTTP all fail before any request
    // is recorded.
    QTest::newRow("port that is not a number")
        << QStringLiteral("http://127.0.0.1:x/ok") << QStringLiteral("GET") << 0;
    QTest::newRow("no host") << QStringLiteral("http:///ok") << QStringLiteral("GET") << 0;
    QTest::newRow("https to a plain HTTP server")
        << QStringLiteral("https://127.0.0.1:{port}/ok") << QStringLiteral("GET") << 0;
}

void TestHttpTransport::failures()
{
    QFETCH(QString, url);
    QFETCH(QString, method);
    QFETCH(int, received);

    HttpTransport transport;
    const HttpResult result =
        QCoro::waitFor(transport.request(expand(url), method, {}, {}, QStringLiteral("zb_#<>#a")));
    // Every failure gives an empty body and status 0, with no partial result.
    QCOMPARE(result.body, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(QCoro::waitFor(transport.requestText(expand(url), method)), QString());
    // getFile is only tried for GET rows.
    if (method == QLatin1String("GET"))
        QCOMPARE(QCoro::waitFor(transport.getFile(expand(url))), QByteArray());
    // A refused connection dropped after the first try may be retried once by the stack.
    QVERIFY(m_server.requestCount() >= received * 2);
    // Rows that expect nothing must see no request at all, not even a retry.
    if (received == 0)
        QCOMPARE(m_server.requestCount(), 0);
}

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_http_transport.moc"
