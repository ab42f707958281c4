#include "protocol/UrlParts.h"

#include <QtTest>

class TestUrlParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parts_data();
    void parts();
};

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
    QTest::newRow("host, no slash")
        << QStringLiteral("http://example.com") << QStringLiteral("example.com")
        << QStringLiteral("example.com") << 80 << QStringLiteral("/");
    QTest::newRow("port, no slash")
        << QStringLiteral("http://example.com:222") << QStringLiteral("example.com")
        << QStringLiteral("example.com:222") << 222 << QStringLiteral("/");
    QTest::newRow("host lower-cased, path kept")
        << QStringLiteral("http://Files.Example.COM:222/zb_Name.a")
        << QStringLiteral("files.example.com") << QStringLiteral("files.example.com:222") << 222
        << QStringLiteral("/zb_Name.a");
    QTest::newRow("query kept") << QStringLiteral(
                                       "http://h.cn/mobinfo.do?mobilenum=13800138000&x=/y")
                                << QStringLiteral("h.cn") << QStringLiteral("h.cn") << 80
                                << QStringLiteral("/mobinfo.do?mobilenum=13800138000&x=/y");
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:9523/a/b.php")
                               << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1:9523")
                               << 9523 << QStringLiteral("/a/b.php");
    QTest::newRow("port read as atoi") << QStringLiteral("http://h:81x/p") << QStringLiteral("h")
                                       << QStringLiteral("h:81x") << 81 << QStringLiteral("/p");
    QTest::newRow("port not a number") << QStringLiteral("http://h:/p") << QStringLiteral("h")
                                       << QStringLiteral("h:") << 0 << QStringLiteral("/p");
    QTest::newRow("host also inside the scheme")
        << QStringLiteral("http://tp/x.php") << QStringLiteral("tp") << QStringLiteral("tp") << 80
        << QStringLiteral("/x.php");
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

QTEST_GUILESS_MAIN(TestUrlParts)
#include "tst_url_parts.moc"
