// The transport's guards against unlucky networks and hostile servers: a request the
// server may have taken is never sent again behind the caller's back, replies are bounded
// in size, and every exchange ends within an overall deadline however slowly data trickles.

#include "LoopbackHttpFixture.h"
#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace {

// Forwards each request to a server, waits for the first byte of its answer and then drops
// the client's connection instead of passing the answer on: the server has done the work,
// the client never learns of it.
class DroppingProxy : public QObject
{
public:
    explicit DroppingProxy(quint16 serverPort) : m_serverPort(serverPort)
    {
        m_listener.listen(QHostAddress::LocalHost, 0);
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_listener.nextPendingConnection())
                relay(client);
        });
    }
    quint16 port() const { return m_listener.serverPort(); }
    int dropped() const { return m_dropped; }

private:
    void relay(QTcpSocket* client)
    {
        client->setParent(this);
        auto* server = new QTcpSocket(client);
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        // The server socket is the context of the client's signal, not a swapped sender.
        // NOLINTNEXTLINE(readability-suspicious-call-argument)
        connect(client, &QTcpSocket::readyRead, server,
                [client, server] { server->write(client->readAll()); });
        connect(server, &QTcpSocket::connected, server,
                [client, server] { server->write(client->readAll()); });
        connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
            server->readAll();
            ++m_dropped;
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            client->abort();
            client->deleteLater();
        });
    }

    QTcpServer m_listener;
    quint16 m_serverPort;
    int m_dropped = 0;
};

// Answers every request with a status line and a header that promise a body, then sends
// that body one byte at a time.
class TricklingServer : public QObject
{
public:
    explicit TricklingServer(int intervalMs)
    {
        m_listener.listen(QHostAddress::LocalHost, 0);
        connect(&m_listener, &QTcpServer::newConnection, this, [this, intervalMs] {
            while (QTcpSocket* client = m_listener.nextPendingConnection()) {
                client->setParent(this);
                connect(client, &QTcpSocket::readyRead, client, [client, intervalMs] {
                    client->readAll();
                    if (client->property("answering").toBool())
                        return;
                    client->setProperty("answering", true);
                    client->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
                    auto* timer = new QTimer(client);
                    connect(timer, &QTimer::timeout, client, [client] { client->write("x"); });
                    timer->start(intervalMs);
                });
            }
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/slow").arg(m_listener.serverPort());
    }

private:
    QTcpServer m_listener;
};

} // namespace

class TestTransportLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postIsNeverSentTwice_data();
    void postIsNeverSentTwice();
    void hugeReplyEndsTheExchange_data();
    void hugeReplyEndsTheExchange();
    void replyWithinTheLimitArrivesWhole();
    void tricklingReplyEndsAtTheDeadline();
};

void TestTransportLimits::postIsNeverSentTwice_data()
{
    QTest::addColumn<bool>("throughProxy");
    QTest::newRow("server closes after taking the request") << false;
    QTest::newRow("proxy drops the client after the server answered") << true;
}

void TestTransportLimits::postIsNeverSentTwice()
{
    QFETCH(bool, throughProxy);
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    CannedResponse answer{200, {}, GbkText::encode(QStringLiteral("订单提交成功")), !throughProxy};
    server.setResponse("/chongzhijiekou.php", answer);
    DroppingProxy proxy(server.port());
    const quint16 port = throughProxy ? proxy.port() : server.port();

    HttpTransport transport;
    const HttpResult result = QCoro::waitFor(
        transport.request(QStringLiteral("http://127.0.0.1:%1/chongzhijiekou.php").arg(port),
                          QStringLiteral("POST"), {}, {}, QStringLiteral("zb_#<>#demo2#<>#order")));
    QVERIFY(result.body.isEmpty());
    QCOMPARE(server.requestCount(), 1);
    if (throughProxy)
        QCOMPARE(proxy.dropped(), 1);
}

void TestTransportLimits::hugeReplyEndsTheExchange_data()
{
    QTest::addColumn<bool>("file");
    QTest::newRow("service reply") << false;
    QTest::newRow("file download") << true;
}

void TestTransportLimits::hugeReplyEndsTheExchange()
{
    // 20 MB without a keyword: the exchange ends as soon as the limit is passed, long
    // before the rest has arrived.
    QFETCH(bool, file);
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    server.setResponse("/big", {200, {}, QByteArray(20 * 1024 * 1024, 'a'), false});
    HttpTransport transport;
    const QString url = server.baseUrl() + QStringLiteral("big");
    if (file) {
        QVERIFY(QCoro::waitFor(transport.getFile(url)).isEmpty());
        return;
    }
    const HttpResult result =
        QCoro::waitFor(transport.request(url, QStringLiteral("POST"), {}, {}, QStringLiteral("x")));
    QVERIFY(result.body.isEmpty());
    QVERIFY(result.tooLarge);
}

void TestTransportLimits::replyWithinTheLimitArrivesWhole()
{
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    const QByteArray reply(HttpTransport::MaxReplyBytes, 'b');
    server.setResponse("/full", {200, {}, reply, false});
    HttpTransport transport;
    const HttpResult result =
        QCoro::waitFor(transport.request(server.baseUrl() + QStringLiteral("full"),
                                         QStringLiteral("POST"), {}, {}, QStringLiteral("x")));
    QCOMPARE(result.body.size(), reply.size());
}

void TestTransportLimits::tricklingReplyEndsAtTheDeadline()
{
    // A byte every 20 ms never lets the silence timeout fire; only the overall deadline can
    // end the exchange.
    TricklingServer server(20);
    HttpTransport transport;
    transport.setExchangeDeadline(300);
    QElapsedTimer clock;
    clock.start();
    const HttpResult result = QCoro::waitFor(
        transport.request(server.url(), QStringLiteral("POST"), {}, {}, QStringLiteral("x")));
    QVERIFY(result.body.isEmpty());
    QVERIFY(clock.elapsed() >= 300);
    // Without the deadline the 100000 promised bytes would take over half an hour.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestTransportLimits)
#include "tst_transport_limits.moc"
