/*
 * Drives a real socket against the fixture and checks three ways of delivering requests: one
 * request in one write, three pipelined in one write, and two cut into pieces. Each row lists the
 * writes, the request lines and bodies the fixture should record, and the exact bytes the client
 * should read back. All requests must arrive on connection 1, which shows the connection is kept
 * alive.
 */
#include "LoopbackHttpFixture.h"

#include <QTcpSocket>
#include <QtTest>

// The fixture itself: several requests on one kept-alive connection, arriving in pieces
// or pipelined in one write, each answered in turn.
class TestLoopbackFixture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
};

void TestLoopbackFixture::requests_data()
{
    QTest::addColumn<QList<QByteArray>>("writes"); // written one after another
    QTest::addColumn<QList<QByteArray>>("lines");  // request lines recorded
    QTest::addColumn<QList<QByteArray>>("bodies");
    QTest::addColumn<QByteArray>("answers"); // everything the client reads back

    const QByteArray get = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
    const QByteArray post = "POST /b?q=1 HTTP/1.1\r\nHost: x\r\ncontent-length: 5\r\n\r\nhello";
    // The reply to /a carries its extra Set-Cookie line after Content-Length. /c has no table
    // entry, so it gets the bare 404.
    const QByteArray okA = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nSet-Cookie: s=1\r\n\r\nA";
    const QByteArray okB = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nB";
    const QByteArray missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

    QTest::newRow("one write") << QList<QByteArray>{get} << QList<QByteArray>{"GET /a HTTP/1.1"}
                               << QList<QByteArray>{""} << okA;
    QTest::newRow("pipelined") << QList<QByteArray>{get + post + "GET /c HTTP/1.1\r\n\r\n"}
                               << QList<QByteArray>{"GET /a HTTP/1.1", "POST /b?q=1 HTTP/1.1",
                                                    "GET /c HTTP/1.1"}
                               << QList<QByteArray>{"", "hello", ""} << okA + okB + missing;
    // The first piece splits the request line, and the blank-line marker is spread over the second
    // and third pieces. get.left(20) ends inside "Host", so the GET's head also spans two writes.
    QTest::newRow("in pieces") << QList<QByteArray>{"POST /b HT", "TP/1.1\r\nContent-Length: 5\r",
                                                    "\n\r\nhel", "lo" + get.left(20), get.mid(20)}
                               << QList<QByteArray>{"POST /b HTTP/1.1", "GET /a HTTP/1.1"}
                               << QList<QByteArray>{"hello", ""} << okB + okA;
}

void TestLoopbackFixture::requests()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(QByteArray, answers);

    LoopbackHttpFixture server;
    QVERIFY(server.start());
    // The values fill CannedResponse in order: status, extra header lines, body.
    server.setResponse("/a", {200, {"Set-Cookie: s=1"}, "A"});
    server.setResponse("/b", {200, {}, "B"});

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(client.waitForConnected());
    for (const QByteArray& piece : writes) {
        client.write(piece);
        QVERIFY(client.waitForBytesWritten());
        QCoreApplication::processEvents(); // let the server read each piece on its own
    }
    QVERIFY(server.waitForRequests(lines.size()));
    QByteArray received;
    // The client keeps reading until at least as many bytes as expected have come, then they are
    // compared as a whole.
    QVERIFY(QTest::qWaitFor([&] {
        received += client.readAll();
        return received.size() >= answers.size();
    }));
    QCOMPARE(received, answers);

    const QList<RecordedRequest> recorded = server.requests();
    QCOMPARE(recorded.size(), lines.size());
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        QCOMPARE(recorded.at(i).requestLine, lines.at(i));
        QCOMPARE(recorded.at(i).body, bodies.at(i));
        // Every request must come from connection 1, and there must be only one connection, since
        // the client never reconnects.
        QCOMPARE(recorded.at(i).connection, 1);
    }
    QCOMPARE(server.connectionCount(), 1);
}

QTEST_GUILESS_MAIN(TestLoopbackFixture)
#include "tst_loopback_fixture.moc"
