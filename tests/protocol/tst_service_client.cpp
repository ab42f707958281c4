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

private:
    LoopbackHttpFixture m_server;
    LoopbackHttpFixture m_tlsServer;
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
    QSslConfiguration::setDefaultConfiguration(tls);
}

void TestServiceClient::init()
{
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
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");

    const QString loginReply = QStringLiteral("登录成功#<>#张三#<>#个人普通版");
    QTest::newRow("login: GBK both ways")
        << QStringLiteral("plain") << QStringLiteral("denglu.php")
        << QStringList{QStringLiteral("张三"), QStringLiteral("abc123"), QStringLiteral("2.35"),
                       QStringLiteral("PC")}
        << GbkText::encode(loginReply)
        << QByteArray("zb_#<>#\xd5\xc5\xc8\xfd#<>#abc123#<>#2.35#<>#PC#<>#"
                      "744e079be2fad6b3cdcaba1b1aae30c3")
        << false << loginReply;
    QTest::newRow("login over https")
        << QStringLiteral("tls") << QStringLiteral("denglu.php")
        << QStringList{QStringLiteral("张三"), QStringLiteral("abc123"), QStringLiteral("2.35"),
                       QStringLiteral("PC")}
        << GbkText::encode(loginReply)
        << QByteArray("zb_#<>#\xd5\xc5\xc8\xfd#<>#abc123#<>#2.35#<>#PC#<>#"
                      "744e079be2fad6b3cdcaba1b1aae30c3")
        << false << loginReply;
    QTest::newRow("no fields, reply kept as it is")
        << QStringLiteral("plain") << QStringLiteral("zx.php") << QStringList()
        << QByteArray("\xb3\xc9\xb9\xa6 ") << QByteArray("zb_#<>#6abea510b5aaa0ebf6066df19b0855ad")
        << false << QStringLiteral("成功 ");
    QTest::newRow("empty reply") << QStringLiteral("plain") << QStringLiteral("shuaxin.php")
                                 << QStringList{QString()} << QByteArray()
                                 << QByteArray("zb_#<>##<>#6abea510b5aaa0ebf6066df19b0855ad")
                                 << false << QString();
    QTest::newRow("separator inside a field: refused, nothing sent")
        << QStringLiteral("plain") << QStringLiteral("xgmm.php")
        << QStringList{QStringLiteral("a"), QStringLiteral("new#<>#pass")} << QByteArray("x")
        << QByteArray() << true << QString();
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

    LoopbackHttpFixture& fixture = server == QLatin1String("tls") ? m_tlsServer : m_server;
    fixture.setResponse("/" + script.toLatin1(), {200, {}, replyBytes});
    const QString baseUrl = server == QLatin1String("down")
                                ? QStringLiteral("http://127.0.0.1:%1/").arg(m_deadPort)
                                : fixture.baseUrl();
    HttpTransport transport;
    ServiceClient client(&transport, baseUrl);
    const ServiceReply reply = QCoro::waitFor(client.call(script, fields));
    QCOMPARE(reply.refused, refused);
    QCOMPARE(reply.text, text);
    QCOMPARE(reply.empty(), text.isEmpty());

    const QList<RecordedRequest> requests = fixture.requests();
    QCOMPARE(requests.size(), postedBytes.isEmpty() ? 0 : 1);
    if (postedBytes.isEmpty())
        return;
    const RecordedRequest& request = requests.first();
    QCOMPARE(request.requestLine, "POST /" + script.toLatin1() + " HTTP/1.1");
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("Content-Length"), QByteArray::number(postedBytes.size()));
    QCOMPARE(request.header("Referer"), (baseUrl + script).toLatin1());
    QCOMPARE(request.body, postedBytes);
}

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_service_client.moc"
