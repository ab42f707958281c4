/*
 * Table tests for the address helpers urlHost, urlPort and urlPath, and for
 * WebAddress::isWebAddress and WebAddress::withDefaultScheme. Each `*_data` slot builds named
 * rows, and QTest runs the matching slot once per row, fetching the columns by name. The rows pin
 * down the edge cases. A missing path becomes "/". The default port is 80, or 443 for https. A
 * port is read from its leading digits. The host is lower-cased while the path keeps its case. The
 * query stays in the path. An address without a scheme is still split.
 */
#include "protocol/UrlParts.h"
#include "protocol/WebAddress.h"

#include <QtTest>

class TestUrlParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parts_data();
    void parts();
    void webAddresses_data();
    void webAddresses();
};

// hostWithPort holds what urlHost(url, true) returns. That keeps the port text exactly as written,
// even when it is not a number ("h:81x") or is empty ("h:"), while the port column holds the
// number read from it.
void TestUrlParts::parts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("hostWithPort");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");

    QTest::newRow("service script")
        << QStringLiteral("http://10.0.0.8:9523/denglu.php") << QStringLiteral("10.0.0.8")
        << QStringLiteral("10.0.0.8:9523") << 9523 << QStringLiteral("/denglu.php");
    QTest::newRow("host and slash")
        << QStringLiteral("http://example.com/") << QStringLiteral("example.com")
        << QStringLiteral("example.com") << 80 << QStringLiteral("/");
    // Without any slash after the host, the path is still "/" and the port falls back to 80.
    QTest::newRow("host, no slash")
        << QStringLiteral("http://example.com") << QStringLiteral("example.com")
        << QStringLiteral("example.com") << 80 << QStringLiteral("/");
    QTest::newRow("port, no slash")
        << QStringLiteral("http://example.com:222") << QStringLiteral("example.com")
        << QStringLiteral("example.com:222") << 222 << QStringLiteral("/");
    // Only the host is lower-cased: "Files.Example.COM" becomes "files.example.com", while
    // "/zb_Name.a" keeps its capitals.
    QTest::newRow("host lower-cased, path kept")
        << QStringLiteral("http://Files.Example.COM:222/zb_Name.a")
        << QStringLiteral("files.example.com") << QStringLiteral("files.example.com:222") << 222
        << QStringLiteral("/zb_Name.a");
    // Everything from the first slash after the host belongs to the path, query included. The
    // later "/y" inside the query does not start a new path.
    QTest::newRow("query kept") << QStringLiteral(
                                       "http://h.cn/mobinfo.do?mobilenum=13800138000&x=/y")
                                << QStringLiteral("h.cn") << QStringLiteral("h.cn") << 80
                                << QStringLiteral("/mobinfo.do?mobilenum=13800138000&x=/y");
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:9523/a/b.php")
                               << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1:9523")
                               << 9523 << QStringLiteral("/a/b.php");
    // Only the leading digits count: "81x" gives 81, while the host-with-port form keeps "h:81x"
    // untouched.
    QTest::newRow("port read as atoi") << QStringLiteral("http://h:81x/p") << QStringLiteral("h")
                                       << QStringLiteral("h:81x") << 81 << QStringLiteral("/p");
    // An empty port reads as 0, not as the default 80: a colon with nothing after it still counts
    // as a given port.
    QTest::newRow("port not a number") << QStringLiteral("http://h:/p") << QStringLiteral("h")
                                       << QStringLiteral("h:") << 0 << QStringLiteral("/p");
    // "tp" also occurs inside "http", so this row makes sure the host is taken from after the
    // scheme.
    QTest::newRow("host also inside the scheme")
        << QStringLiteral("http://tp/x.php") << QStringLiteral("tp") << QStringLiteral("tp") << 80
        << QStringLiteral("/x.php");
    // The https scheme changes the default port to 443 when none is given.
    QTest::newRow("https default port")
        << QStringLiteral("https://pay.example.com/jiakuan.php")
        << QStringLiteral("pay.example.com") << QStringLiteral("pay.example.com") << 443
        << QStringLiteral("/jiakuan.php");
    QTest::newRow("https with port")
        << QStringLiteral("https://pay.example.com:8443/") << QStringLiteral("pay.example.com")
        << QStringLiteral("pay.example.com:8443") << 8443 << QStringLiteral("/");
}

void TestUrlParts::parts()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QFETCH(QString, hostWithPort);
    QFETCH(int, port);
    QFETCH(QString, path);

    QCOMPARE(urlHost(url), host);
    QCOMPARE(urlHost(url, true), hostWithPort);
    QCOMPARE(urlPort(url), port);
    QCOMPARE(urlPath(url), path);
}

// What may be opened in the browser or drawn as a payment code, and how an address typed
// without a scheme is read.
void TestUrlParts::webAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("withScheme");
    QTest::newRow("http") << "http://127.0.0.1:9524/pay/topup?order=1" << true
                          << "http://127.0.0.1:9524/pay/topup?order=1";
    // The scheme is matched without regard to case, and a text that already has one is returned
    // unchanged.
    QTest::newRow("https, upper case")
        << "HTTPS://Pay.Example.com/q" << true << "HTTPS://Pay.Example.com/q";
    QTest::newRow("refusal") << "单笔充值金额不能超过5万元" << false
                             << "http://单笔充值金额不能超过5万元";
    QTest::newRow("no scheme") << "www.x.com" << false << "http://www.x.com";
    QTest::newRow("no scheme, port") << "www.x.com:8080/a" << false << "http://www.x.com:8080/a";
    // A scheme with no host is refused. The text is left as it is because it already starts with a
    // scheme.
    QTest::newRow("no host") << "http://" << false << "http://";
    QTest::newRow("one slash") << "http:/x" << false << "http:/x";
    // Schemes other than http and https are refused, and withDefaultScheme does not touch them.
    QTest::newRow("file") << "file:///etc/passwd" << false << "file:///etc/passwd";
    QTest::newRow("script") << "javascript:alert(1)" << false << "javascript:alert(1)";
    QTest::newRow("mail") << "mailto:a@b.c" << false << "mailto:a@b.c";
    // Surrounding blanks make isWebAddress false, while withDefaultScheme trims them from its
    // result.
    QTest::newRow("blank around") << " http://a.b/ " << false << "http://a.b/";
    QTest::newRow("empty") << "" << false << "";
}

void TestUrlParts::webAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, web);
    QFETCH(QString, withScheme);
    QCOMPARE(WebAddress::isWebAddress(text), web);
    QCOMPARE(WebAddress::withDefaultScheme(text), withScheme);
}

// The GUI-less main is enough because these helpers need no widgets.
QTEST_GUILESS_MAIN(TestUrlParts)
#include "tst_url_parts.moc"
