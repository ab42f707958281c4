// The demo service in-process on free loopback ports, with small limits, under the kinds
// of abuse a careless or hostile client produces: slow and trickling connections, pipelined
// floods, clients that never read, guessing by timing, control characters in logged values.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/HttpListener.h"
#include "http/RequestLog.h"
#include "scripts/ScriptRegistry.h"
#include "stores/CredentialCache.h"
#include "stores/DemoDatabase.h"
#include "stores/PasswordHash.h"

#include "protocol/GbkText.h"
#include "protocol/RequestFrame.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

QByteArray post(const QString& script, const QStringList& fields, bool close = false)
{
    const QByteArray body = GbkText::encode(RequestFrame::build(fields));
    return "POST /" + script.toLatin1() +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) +
           (close ? "\r\nConnection: close" : "") + "\r\n\r\n" + body;
}

QByteArray login(const QString& account, const QString& password, bool close = false)
{
    return post(QStringLiteral("denglu.php"),
                {account, password, QStringLiteral("2.35"), QStringLiteral("PC")}, close);
}

// A raw client socket that keeps everything it receives.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool waitConnected()
    {
        return QTest::qWaitFor(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    int responses() const { return int(received.count("HTTP/1.1 ")); }

    QTcpSocket socket;
    QByteArray received;
};

} // namespace

class TestServiceAbuse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void slowConnectionsLeaveRoomForAClient();
    void tricklingHeadMeetsItsDeadline();
    void pipelinedFloodDoesNotStallOthers();
    void unreadRepliesPauseReading();
    void blankLinesDoNotKeepAConnectionOpen();
    void nonReadingConnectionsStayWithinTheBudget();
    void readOnlyScriptsRunOffTheEventLoop();
    void workWaitsForRoom_data();
    void workWaitsForRoom();
    void opensslKeysMatchQt();
    void credentialsAreCached();
    void passwordsAreCheckedOffTheEventLoop();
    void unknownNamesCostAHash();
    void changedPasswordIsNotServedFromCache();
    void loggedValuesStayOnOneLine_data();
    void loggedValuesStayOnOneLine();

private:
    void restart(const HttpLimits& limits);
    // One request on a fresh connection; the body of the answer as text.
    QString exchange(const QByteArray& request);

    QTemporaryDir m_dir;
    DemoDatabase m_database;
    std::unique_ptr<DemoServer> m_server;
    int m_bulkCalls = 0;
};

void TestServiceAbuse::initTestCase()
{
    RequestLog::setEnabled(false);
    QVERIFY(m_dir.isValid());
    QVERIFY2(DemoSeed::open(m_database, m_dir.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(m_database.errorString()));
}

void TestServiceAbuse::init()
{
    CredentialCache::instance().clear();
    m_bulkCalls = 0;
    HttpLimits limits;
    limits.headDeadlineMs = 400;
    limits.maxConnectionsPerAddress = 16;
    limits.maxConnections = 24;
    limits.maxPendingOutput = 64 * 1024;
    restart(limits);
}

void TestServiceAbuse::restart(const HttpLimits& limits)
{
    m_server = std::make_unique<DemoServer>(&m_database);
    m_server->setHttpLimits(limits);
    // A script with a large answer and no credentials, for the tests of unread replies.
    m_server->scripts().add(
        {.name = QStringLiteral("bulk.php"), .run = [this](const ScriptCall&) {
             ++m_bulkCalls;
             return ScriptOutcome{QString(64 * 1024, QLatin1Char('x')), {}, QStringLiteral("bulk")};
         }});
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
}

QString TestServiceAbuse::exchange(const QByteArray& request)
{
    RawClient client(m_server->servicePort());
    if (!client.waitConnected())
        return {};
    client.socket.write(request);
    if (!QTest::qWaitFor([&] { return client.closed(); }))
        return {};
    const qsizetype body = client.received.indexOf("\r\n\r\n");
    return body < 0 ? QString() : GbkText::decode(client.received.mid(body + 4));
}

void TestServiceAbuse::slowConnectionsLeaveRoomForAClient()
{
    // Many more connections than the per-address cap, each stuck in its first byte.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawClient>(m_server->servicePort()));
        slow.back()->socket.write("P");
    }
    QVERIFY(QTest::qWaitFor([&] { return m_server->serviceListener().openConnections() >= 16; }));
    QVERIFY(m_server->serviceListener().openConnections() <= 16);

    const QString reply = exchange(login(QStringLiteral("demo2"), DemoSeed::loginPassword(), true));
    QVERIFY2(reply.startsWith(QStringLiteral("登录成功")), qPrintable(reply));
    QVERIFY(m_server->serviceListener().openConnections() <= 16);

    // The head deadline ends every one of them.
    QVERIFY(QTest::qWaitFor([&] {
        for (const auto& client : slow) {
            if (!client->closed())
                return false;
        }
        return true;
    }));
    QVERIFY(QTest::qWaitFor([&] { return m_server->serviceListener().openConnections() == 0; }));
}

void TestServiceAbuse::tricklingHeadMeetsItsDeadline()
{
    // One byte at a time keeps the connection busy but never finishes a head; the idle
    // timeout (a minute) cannot be what ends it.
    RawClient client(m_server->servicePort());
    QVERIFY(client.waitConnected());
    const QByteArray head = "POST /denglu.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
    qsizetype sent = 0;
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (!client.received.isEmpty() || client.closed())
            return;
        client.socket.write(sent < head.size() ? head.mid(sent, 1) : QByteArray("a"));
        ++sent;
    });
    trickle.start(20);
    QVERIFY(QTest::qWaitFor([&] { return client.closed(); }, 5000));
    trickle.stop();
    // The 408 answer is lost when a byte of ours meets the closed socket first (the reset
    // discards it); either way the deadline, not the idle timeout, ended the connection.
    QVERIFY2(client.received.isEmpty() || client.received.startsWith("HTTP/1.1 408 "),
             client.received.constData());
    QVERIFY(sent > 5);
}

void TestServiceAbuse::pipelinedFloodDoesNotStallOthers()
{
    // Wrong passwords, all different, so every one needs a key derivation.
    constexpr int Flood = 24;
    QByteArray flood;
    for (int i = 0; i < Flood; ++i)
        flood += login(QStringLiteral("demo3"), QStringLiteral("wrong%1").arg(i));
    RawClient flooder(m_server->servicePort());
    QVERIFY(flooder.waitConnected());
    flooder.socket.write(flood);

    const QString reply = exchange(login(QStringLiteral("demo2"), DemoSeed::loginPassword(), true));
    QVERIFY2(reply.startsWith(QStringLiteral("登录成功")), qPrintable(reply));
    QVERIFY2(flooder.responses() < Flood / 2, qPrintable(QString::number(flooder.responses())));

    QVERIFY(QTest::qWaitFor([&] { return flooder.responses() == Flood; }, 20000));
    QCOMPARE(flooder.received.count(GbkText::encode(QStringLiteral("登录失败"))), Flood);
}

void TestServiceAbuse::unreadRepliesPauseReading()
{
    // Each answer is 64 KiB and all requests arrive at once; the client reads nothing.
    // Handled all in one go they would pile up 3 MiB of output in the service.
    constexpr int Requests = 48;
    constexpr qsizetype Answer = 64 * 1024;
    const QByteArray one = post(QStringLiteral("bulk.php"), {});
    QTcpSocket greedy;
    greedy.setReadBufferSize(1); // Qt takes at most a byte: the kernel buffers fill up
    greedy.connectToHost(QHostAddress::LocalHost, m_server->servicePort());
    QVERIFY(QTest::qWaitFor([&] { return greedy.state() == QAbstractSocket::ConnectedState; }));
    greedy.write(one.repeated(Requests));

    // Output waiting in the service never exceeds the bound plus one answer (with its
    // head), and input stays what the client sent.
    const HttpListener& listener = m_server->serviceListener();
    const qsizetype bound = 64 * 1024 + Answer + 1024 + qsizetype(Requests) * one.size();
    qsizetype most = 0;
    auto sample = [&] { most = qMax(most, listener.bufferedBytes()); };
    QVERIFY(QTest::qWaitFor([&] {
        sample();
        return listener.pausedConnections() == 1;
    }));
    QVERIFY2(m_bulkCalls < Requests, qPrintable(QString::number(m_bulkCalls)));

    // Once the client reads, every request is answered.
    qsizetype received = 0;
    QObject::connect(&greedy, &QTcpSocket::readyRead, [&] {
        sample();
        received += greedy.readAll().size();
    });
    greedy.setReadBufferSize(0);
    received += greedy.readAll().size();
    QVERIFY(QTest::qWaitFor([&] {
        sample();
        return received >= qsizetype(Requests) * Answer;
    }));
    QCOMPARE(m_bulkCalls, Requests);
    QVERIFY2(most <= bound, qPrintable(QStringLiteral("%1 > %2").arg(most).arg(bound)));
}

void TestServiceAbuse::blankLinesDoNotKeepAConnectionOpen()
{
    // An empty line now and then, well within the idle limit: they belong to a head that
    // never comes, so the head deadline ends the connection.
    HttpLimits limits = m_server->serviceListener().limits();
    limits.idleTimeoutMs = 300;
    restart(limits);
    RawClient client(m_server->servicePort());
    QVERIFY(client.waitConnected());
    QTimer blank;
    QObject::connect(&blank, &QTimer::timeout, [&] {
        if (!client.closed())
            client.socket.write("\r\n");
    });
    blank.start(100);
    QVERIFY(QTest::qWaitFor([&] { return client.closed(); }, 5000));
}

void TestServiceAbuse::nonReadingConnectionsStayWithinTheBudget()
{
    // Clients pipelining 64 KiB answers they never read: each alone stays under its own
    // bound, together they would hold far more than the port's budget.
    constexpr int Clients = 6;
    constexpr int Requests = 48;
    constexpr qsizetype Budget = 256 * 1024;
    HttpLimits limits = m_server->serviceListener().limits();
    limits.maxBufferedBytes = Budget;
    restart(limits);
    const QByteArray flood = post(QStringLiteral("bulk.php"), {}).repeated(Requests);
    std::vector<std::unique_ptr<QTcpSocket>> greedy;
    for (int i = 0; i < Clients; ++i) {
        greedy.push_back(std::make_unique<QTcpSocket>());
        greedy.back()->setReadBufferSize(1);
        greedy.back()->connectToHost(QHostAddress::LocalHost, m_server->servicePort());
        QVERIFY(greedy.back()->waitForConnected(5000));
        greedy.back()->write(flood);
    }

    const HttpListener& listener = m_server->serviceListener();
    qsizetype most = 0;
    QVERIFY(QTest::qWaitFor([&] {
        most = qMax(most, listener.bufferedBytes());
        return listener.openConnections() > 0 &&
               listener.pausedConnections() == listener.openConnections();
    }));
    // Someone else is still served, and the total never passed the budget.
    const QString reply = exchange(login(QStringLiteral("demo2"), DemoSeed::loginPassword(), true));
    QVERIFY2(reply.startsWith(QStringLiteral("登录成功")), qPrintable(reply));
    most = qMax(most, listener.bufferedBytes());
    QVERIFY2(most <= Budget, qPrintable(QStringLiteral("%1 > %2").arg(most).arg(Budget)));
    QVERIFY(m_bulkCalls >= Clients);
}

void TestServiceAbuse::readOnlyScriptsRunOffTheEventLoop()
{
    // A read-only script that waits until it is let go: while it waits, a login on
    // another connection is answered, and the script reads through a connection of its own.
    QSemaphore entered;
    QSemaphore release;
    std::atomic<bool> ownConnection{false};
    m_server->scripts().add(
        {.name = QStringLiteral("slow.php"), .readOnly = true, .run = [&](const ScriptCall& call) {
             DemoDatabase* database = call.database;
             ownConnection = database != &m_database && database->isOpen() &&
                             database->account(QStringLiteral("demo2")).has_value();
             entered.release();
             release.tryAcquire(1, 10000);
             return ScriptOutcome{QStringLiteral("慢查询完成"), call.name(), {}};
         }});
    RawClient slow(m_server->servicePort());
    QVERIFY(slow.waitConnected());
    slow.socket.write(post(QStringLiteral("slow.php"), {QStringLiteral("demo2")}));
    QVERIFY(QTest::qWaitFor([&] { return entered.available() == 1; }));

    const QString reply = exchange(login(QStringLiteral("demo2"), DemoSeed::loginPassword(), true));
    QVERIFY2(reply.startsWith(QStringLiteral("登录成功")), qPrintable(reply));
    QCOMPARE(slow.responses(), 0);
    release.release();
    QVERIFY(QTest::qWaitFor([&] { return slow.responses() == 1; }));
    QVERIFY(slow.received.contains(GbkText::encode(QStringLiteral("慢查询完成"))));
    QVERIFY(ownConnection);
}

void TestServiceAbuse::workWaitsForRoom_data()
{
    QTest::addColumn<int>("queued");
    QTest::addColumn<int>("perAddress");
    QTest::addColumn<qsizetype>("reservation");
    QTest::addColumn<int>("admitted");
    // Six connections, three from each of two addresses, on a budget of 256 KiB.
    QTest::newRow("queue cap") << 2 << 8 << qsizetype(1024) << 2;
    QTest::newRow("per-address cap") << 8 << 1 << qsizetype(1024) << 2;
    QTest::newRow("reply budget") << 8 << 8 << qsizetype(80 * 1024) << 3;
    QTest::newRow("room for all") << 8 << 8 << qsizetype(1024) << 6;
}

void TestServiceAbuse::workWaitsForRoom()
{
    // Read-only work that holds its worker until let go: what the gate admits beyond the
    // caps waits (its connection reads nothing more), cheap requests are still answered,
    // and every request is answered once the work ends.
    QFETCH(int, queued);
    QFETCH(int, perAddress);
    QFETCH(qsizetype, reservation);
    QFETCH(int, admitted);
    constexpr int Connections = 6;
    HttpLimits limits = m_server->serviceListener().limits();
    limits.maxBufferedBytes = 256 * 1024;
    limits.maxQueuedWork = queued;
    limits.maxQueuedWorkPerAddress = perAddress;
    limits.workReservation = reservation;
    restart(limits);
    QSemaphore release;
    std::atomic<int> ran{0};
    m_server->scripts().add(
        {.name = QStringLiteral("slow.php"), .readOnly = true, .run = [&](const ScriptCall&) {
             release.tryAcquire(1, 20000);
             ++ran;
             return ScriptOutcome{QStringLiteral("慢查询完成"), {}, {}};
         }});
    const QByteArray slow = post(QStringLiteral("slow.php"), {});
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    QByteArray replies;
    for (int i = 0; i < Connections; ++i) {
        auto client = std::make_unique<QTcpSocket>();
        QVERIFY(client->bind(
            QHostAddress(i % 2 ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1"))));
        QObject::connect(client.get(), &QTcpSocket::readyRead,
                         [&replies, socket = client.get()] { replies += socket->readAll(); });
        client->connectToHost(QHostAddress::LocalHost, m_server->servicePort());
        QVERIFY(client->waitForConnected(5000));
        // The second request stays unread behind the first.
        client->write(slow + slow);
        clients.push_back(std::move(client));
    }

    const WorkGate& gate = m_server->serviceListener().workGate();
    QVERIFY(QTest::qWaitFor(
        [&] { return gate.queuedWork() + gate.waitingConnections() == Connections; }));
    QCOMPARE(gate.queuedWork(), admitted);
    QCOMPARE(gate.waitingConnections(), Connections - admitted);
    const QString reply = exchange(login(QStringLiteral("demo2"), DemoSeed::loginPassword(), true));
    QVERIFY2(reply.startsWith(QStringLiteral("登录成功")), qPrintable(reply));

    release.release(2 * Connections);
    QVERIFY(
        QTest::qWaitFor([&] { return replies.count("HTTP/1.1 200") == 2 * Connections; }, 20000));
    QCOMPARE(ran.load(), 2 * Connections);
    QCOMPARE(gate.queuedWork(), 0);
}

void TestServiceAbuse::opensslKeysMatchQt()
{
    // A record written with Qt's own PBKDF2 still verifies, so existing data files keep working.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "pass1234", salt, 1000, 32);
    const QString record =
        QStringLiteral("pbkdf2-sha256$1000$%1$%2")
            .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
    QVERIFY(PasswordHash::verify(QStringLiteral("pass1234"), record));
    QVERIFY(!PasswordHash::verify(QStringLiteral("pass1235"), record));
    QVERIFY(
        PasswordHash::verify(QStringLiteral("秘密"), PasswordHash::make(QStringLiteral("秘密"))));
}

void TestServiceAbuse::credentialsAreCached()
{
    const quint64 before = PasswordHash::derivations();
    QVERIFY(exchange(login(QStringLiteral("demo4"), DemoSeed::loginPassword(), true))
                .startsWith(QStringLiteral("登录成功")));
    QCOMPARE(PasswordHash::derivations() - before, 1u);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(exchange(login(QStringLiteral("demo4"), DemoSeed::loginPassword(), true))
                    .startsWith(QStringLiteral("登录成功")));
        QCOMPARE(exchange(login(QStringLiteral("demo4"), QStringLiteral("guess"), true)),
                 QStringLiteral("登录失败"));
    }
    QCOMPARE(PasswordHash::derivations() - before, 2u);
}

void TestServiceAbuse::passwordsAreCheckedOffTheEventLoop()
{
    // A withdrawal checks login and pay password; with an empty cache both derivations
    // happen, and none of them on the thread that serves every connection.
    const QString account = QStringLiteral("demo3");
    auto withdraw = [&](const QString& payPassword) {
        return exchange(post(QStringLiteral("tixian.php"),
                             {account, DemoSeed::loginPassword(), payPassword, QStringLiteral("x")},
                             true));
    };
    const quint64 before = PasswordHash::derivations();
    const quint64 beforeOnLoop = PasswordHash::derivationsOnMainThread();
    QCOMPARE(withdraw(QStringLiteral("not-it")), QStringLiteral("失败"));
    QCOMPARE(withdraw(DemoSeed::payPassword()), QStringLiteral("提现金额填写有误"));
    QCOMPARE(withdraw(DemoSeed::payPassword()), QStringLiteral("提现金额填写有误"));
    QCOMPARE(PasswordHash::derivations() - before, 3u);
    QCOMPARE(PasswordHash::derivationsOnMainThread(), beforeOnLoop);

    // A wrong login password costs no pay-password derivation at all.
    const quint64 beforeWrongLogin = PasswordHash::derivations();
    QCOMPARE(exchange(post(
                 QStringLiteral("tixian.php"),
                 {account, QStringLiteral("guess"), QStringLiteral("other"), QStringLiteral("x")},
                 true)),
             QStringLiteral("账户或登录密码有误"));
    QCOMPARE(PasswordHash::derivations() - beforeWrongLogin, 1u);
    QCOMPARE(PasswordHash::derivationsOnMainThread(), beforeOnLoop);
}

void TestServiceAbuse::unknownNamesCostAHash()
{
    // The same work, and the same answer, for a known name with a wrong password and a
    // name that does not exist: both derive exactly one key.
    for (const QString& name : {QStringLiteral("demo1"), QStringLiteral("nobody")}) {
        const quint64 before = PasswordHash::derivations();
        QCOMPARE(exchange(login(name, QStringLiteral("not-it"), true)), QStringLiteral("登录失败"));
        QCOMPARE(PasswordHash::derivations() - before, 1u);
    }
    // A guess that failed for one name is not remembered for another.
    const quint64 before = PasswordHash::derivations();
    QCOMPARE(exchange(login(QStringLiteral("nobody2"), QStringLiteral("not-it"), true)),
             QStringLiteral("登录失败"));
    QCOMPARE(PasswordHash::derivations() - before, 1u);
}

void TestServiceAbuse::changedPasswordIsNotServedFromCache()
{
    QVERIFY(m_database.authenticate(QStringLiteral("demo5"), DemoSeed::loginPassword()));
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_database.path());
        QVERIFY(other.open());
        QSqlQuery update(other);
        update.prepare(QStringLiteral("UPDATE accounts SET login_hash = ? WHERE name = 'demo5'"));
        update.addBindValue(PasswordHash::make(QStringLiteral("fresh-1")));
        QVERIFY(update.exec());
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QVERIFY(!m_database.authenticate(QStringLiteral("demo5"), DemoSeed::loginPassword()));
    QVERIFY(m_database.authenticate(QStringLiteral("demo5"), QStringLiteral("fresh-1")));
}

void TestServiceAbuse::loggedValuesStayOnOneLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("logged");

    QTest::newRow("nul from %00") << QStringLiteral("/a") + QChar(0) + QStringLiteral("b")
                                  << "/a\\x00b";
    QTest::newRow("forged line") << "x\r\n2026-01-01 [service] denglu.php"
                                 << "\"x\\x0d\\x0a2026-01-01 [service] denglu.php\"";
    QTest::newRow("forged fields") << "/a account=demo1 outcome=成功"
                                   << "\"/a account=demo1 outcome=成功\"";
    QTest::newRow("quote") << "a\"b"
                           << "a\\\"b";
    QTest::newRow("empty") << QString() << "\"\"";
    QTest::newRow("right-to-left override")
        << QStringLiteral("abc") + QChar(0x202e) + QStringLiteral("fed") << "abc\\x202efed";
    QTest::newRow("isolates and marks")
        << QString(QChar(0x2066)) + QChar(0x2069) + QChar(0x200f) + QChar(0x061c)
        << "\\x2066\\x2069\\x200f\\x061c";
    QTest::newRow("no-break space")
        << QStringLiteral("a") + QChar(0xa0) + QStringLiteral("b") << "a\\xa0b";
    QTest::newRow("escape sequence") << "\x1b[2Jz"
                                     << "\\x1b[2Jz";
    QTest::newRow("backslash") << "a\\x0ab"
                               << "a\\\\x0ab";
    QTest::newRow("line separator") << QStringLiteral("a") + QChar(0x2028) << "a\\x2028";
    QTest::newRow("C1 control") << QStringLiteral("a") + QChar(0x85) << "a\\x85";
    QTest::newRow("chinese kept") << "登录成功"
                                  << "登录成功";
    QTest::newRow("long value") << QString(200, QLatin1Char('y'))
                                << QString(120, QLatin1Char('y')) + "...";
}

void TestServiceAbuse::loggedValuesStayOnOneLine()
{
    QFETCH(QString, value);
    QFETCH(QString, logged);
    QCOMPARE(RequestLog::escaped(value), logged);
    const QString line = RequestLog::line(value, value, value, value);
    QCOMPARE(line.count(QLatin1Char('\n')), 1);
    QVERIFY(line.endsWith(QLatin1Char('\n')));
    for (QChar c : line.chopped(1)) {
        QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x7f);
        QVERIFY(c.category() != QChar::Other_Format);
    }
}

QTEST_GUILESS_MAIN(TestServiceAbuse)
#include "tst_service_abuse.moc"
