/*
 * A loopback HTTP proxy that tests use to lose chosen requests or replies. Bytes from each client
 * collect in m_pending until wholeMessage finds a complete message, and scriptOf names its target
 * from the request path. Per-script counters then decide what happens. The proxy may abort the
 * client before forwarding (a lost request), or abort it after the service has answered (a lost
 * reply). Otherwise a new socket to the service carries the request, counts it in m_forwarded, and
 * relays the first whole answer.
 */
#include "DroppingProxy.h"

#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace {

// The length of the first whole HTTP message in data (headers and a Content-Length body),
// 0 while it is incomplete.
qsizetype wholeMessage(const QByteArray& data)
{
    // Without the blank line that ends the headers, nothing is complete yet.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return 0;
    qsizetype length = 0;
    // The lines still end in '\r' after splitting on '\n'; trimmed() removes it, and toLower()
    // makes the header name match in any case. If the header repeats, the last value wins, and an
    // unparsable value reads as 0.
    const QList<QByteArray> lines = data.left(end).split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed().toLower().startsWith("content-length:"))
            length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    // With headers ending at index 100 and Content-Length 10, total is 100 + 4 + 10 = 114. A
    // buffer of 113 bytes still gives 0.
    const qsizetype total = end + 4 + length;
    return data.size() >= total ? total : 0;
}

// "POST /chongzhijiekou.php HTTP/1.1" → "chongzhijiekou.php".
QString scriptOf(const QByteArray& request)
{
    // The script is the last path segment of the request line, without its query: "/a/b.php?x=1"
    // gives "b.php". A line of fewer than two words gives an empty script.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    if (words.size() < 2)
        return {};
    QByteArray path = words.at(1);
    path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    return QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1));
}

} // namespace

DroppingProxy::DroppingProxy(quint16 servicePort, QObject* parent)
    : QObject(parent), m_servicePort(servicePort)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several queued connections, so the loop drains them all.
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                // The buffer of a closed client is dropped; the socket is deleted later because
                // this runs inside its own signal.
                m_pending.remove(client);
                client->deleteLater();
            });
        }
    });
    // Port 0 lets the system pick a free port. The result is not checked here; isListening()
    // reports it.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString DroppingProxy::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void DroppingProxy::readRequest(QTcpSocket* client)
{
    // operator[] creates an empty buffer on the first read from a client.
    QByteArray& buffer = m_pending[client];
    buffer += client->readAll();
    const qsizetype length = wholeMessage(buffer);
    // Until a whole message has arrived, the bytes wait for the next readyRead. Any bytes past the
    // first message also stay in the buffer.
    if (length == 0)
        return;
    const QByteArray request = buffer.left(length);
    buffer.remove(0, length);
    const QString script = scriptOf(request);
    // value() gives 0 for a script never configured. Each loss uses up one count, and the service
    // never sees that request, so m_forwarded stays unchanged.
    if (m_loseRequests.value(script) > 0) {
        --m_loseRequests[script];
        client->abort();
        return;
    }
    forward(client, request, script);
}

void DroppingProxy::forward(QTcpSocket* client, const QByteArray& request, const QString& script)
{
    // The service socket is parented to the proxy, so it goes with the proxy even if no answer
    // ever arrives.
    auto* service = new QTcpSocket(this);
    // The answer buffer is shared by the lambda's copies, so it keeps growing across readyRead
    // calls.
    auto answer = std::make_shared<QByteArray>();
    // The QPointer becomes null if the client disconnects and is deleted before the answer comes.
    QPointer<QTcpSocket> to(client);
    // The request is counted once it is written, so a request whose reply is later lost still
    // counts as forwarded.
    connect(service, &QTcpSocket::connected, this, [this, service, request, script] {
        ++m_forwarded[script];
        service->write(request);
    });
    connect(service, &QTcpSocket::readyRead, this, [this, service, answer, to, script] {
        *answer += service->readAll();
        const qsizetype length = wholeMessage(*answer);
        if (length == 0)
            return;
        // Only the first whole answer matters; after it the service connection is closed.
        service->disconnectFromHost();
        service->deleteLater();
        // If the client is gone, there is nothing to relay, and no reply-loss count is used up.
        if (!to)
            return;
        if (m_loseReplies.value(script) > 0) {
            --m_loseReplies[script];
            to->abort();
            return;
        }
        // Only the whole message is sent back, and the client connection stays open.
        to->write(answer->left(length));
    });
    service->connectToHost(QHostAddress::LocalHost, m_servicePort);
}
