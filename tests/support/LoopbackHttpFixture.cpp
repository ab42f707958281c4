/*
 * Serves HTTP/1.1 on loopback for tests: start or startTls hands a server to listen, and each
 * accepted socket gets a byte buffer in m_pending. readFrom appends incoming bytes, and
 * takeRequest cuts complete requests off the front, so split and pipelined requests both work.
 * Each request is counted and optionally recorded under m_mutex, then either answered from the
 * response table or parked in m_held until releaseHeld or releaseHeldAt. The mutex guards only the
 * table, the records and the counters, so a test thread can read them while the socket maps stay
 * in the server's thread. waitForRequests spins an event loop until enough requests have arrived.
 */
#include "LoopbackHttpFixture.h"

#include <utility>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

// Only the four statuses used here have real reason phrases; any other code gets the generic word
// "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 302:
        return QByteArrayLiteral("Found");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 500:
        return QByteArrayLiteral("Internal Server Error");
    default:
        return QByteArrayLiteral("Status");
    }
}

} // namespace

LoopbackHttpFixture::LoopbackHttpFixture(QObject* parent) : QObject(parent) {}

LoopbackHttpFixture::~LoopbackHttpFixture() = default;

bool LoopbackHttpFixture::start()
{
    // The server is parented to the fixture. listen() deletes any earlier server, so a second
    // start replaces the first.
    return listen(new QTcpServer(this));
}

bool LoopbackHttpFixture::startTls()
{
    // An unreadable key file, an unreadable key (it is read as an EC key) or a missing certificate
    // makes this return false before any server is created.
    QFile keyFile(QStringLiteral(VARDELO_TEST_TLS_DIR "/loopback.key"));
    if (!keyFile.open(QIODevice::ReadOnly))
        return false;
    const QSslKey key(&keyFile, QSsl::Ec);
    const QSslCertificate certificate = tlsCertificate();
    if (key.isNull() || certificate.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // VerifyNone means the server does not ask the client for a certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto* server = new QSslServer(this);
    server->setSslConfiguration(configuration);
    m_tls = true;
    return listen(server);
}

bool LoopbackHttpFixture::listen(QTcpServer* server)
{
    delete m_server;
    m_server = server;
    // A TLS connection becomes pending only once its handshake is done.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this,
            &LoopbackHttpFixture::acceptConnections);
    // Port 0 lets the system choose a free port, and m_port is read back only once listening has
    // succeeded.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    return true;
}

QSslCertificate LoopbackHttpFixture::tlsCertificate()
{
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(QStringLiteral(VARDELO_TEST_TLS_DIR "/loopback.crt"));
    // The first certificate in the file, or a null certificate when there is none, which
    // startTls() treats as failure.
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

QString LoopbackHttpFixture::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

// The key is matched against the request target as written, for example "/b?q=1" or "/b". Setting
// the same key again replaces the earlier response.
void LoopbackHttpFixture::setResponse(const QByteArray& target, const CannedResponse& response)
{
    QMutexLocker lock(&m_mutex);
    m_responses.insert(target, response);
}

void LoopbackHttpFixture::setRecording(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_recording = on;
}

QList<RecordedRequest> LoopbackHttpFixture::requests() const
{
    QMutexLocker lock(&m_mutex);
    // A copy is returned, so the caller can iterate it while the server thread keeps appending.
    return m_requests;
}

qsizetype LoopbackHttpFixture::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requestCount;
}

int LoopbackHttpFixture::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connectionCount;
}

void LoopbackHttpFixture::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    // The count is reset along with the records, so a later waitForRequests counts from zero.
    // connectionCount is not reset.
    m_requestCount = 0;
}

bool LoopbackHttpFixture::waitForRequests(qsizetype count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Each pass runs a fresh event loop that quits on requestReceived or after at most 50 ms, so
    // the deadline is rechecked often. With 120 ms left the timer is 50 ms, and with 0 ms left it
    // is clamped up to 1 ms.
    while (requestCount() < count && !deadline.hasExpired()) {
        QEventLoop loop;
        // Also woken from another thread: the signal is queued to this loop.
        connect(this, &LoopbackHttpFixture::requestReceived, &loop, &QEventLoop::quit);
        QTimer::singleShot(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 50)), &loop,
                           &QEventLoop::quit);
        // This checks again after connecting, because a request that arrived between the loop test
        // and the connect would otherwise leave exec() waiting for the timer.
        if (requestCount() < count)
            loop.exec();
    }
    return requestCount() >= count;
}

quint16 LoopbackHttpFixture::unusedPort()
{
    // The port is free when returned, but nothing reserves it. 0 means no port could be bound.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpFixture::acceptConnections()
{
    // One signal may stand for several connections, so all of them are drained. Connection numbers
    // start at 1.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        {
            QMutexLocker lock(&m_mutex);
            m_connectionNumbers.insert(socket, ++m_connectionCount);
        }
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            m_connectionNumbers.remove(socket);
            socket->deleteLater();
        });
        // Bytes can already be buffered before readyRead was connected, and then no further
        // readyRead may come, so they are read now.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void LoopbackHttpFixture::readFrom(QTcpSocket* socket)
{
    auto pending = m_pending.find(socket);
    if (pending == m_pending.end())
        return;
    pending->append(socket->readAll());
    // Anything that does not start like a request line (a TLS hello, say) ends the
    // connection at once, so that such a client fails promptly instead of waiting.
    const char first = pending->isEmpty() ? 'A' : pending->at(0);
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
        m_pending.remove(socket);
        m_connectionNumbers.remove(socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    RecordedRequest request;
    // Takes pipelined requests one at a time from the same buffer until only an incomplete tail,
    // or nothing, remains.
    while (takeRequest(*pending, &request)) {
        request.connection = m_connectionNumbers.value(socket);
        {
            QMutexLocker lock(&m_mutex);
            ++m_requestCount;
            if (m_recording)
                m_requests.append(request);
        }
        // Held requests are still counted, recorded and signalled. The QPointer lets a later
        // release skip a socket that has since been deleted.
        if (m_holding)
            m_held.append({QPointer<QTcpSocket>(socket), request});
        else
            answer(socket, request);
        Q_EMIT requestReceived();
        // answer() may abort the socket (dropConnection) or disconnect it (Connection: close),
        // which can remove it from m_pending. The iterator is then stale, so the state is checked
        // and the lookup done again.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        pending = m_pending.find(socket);
        if (pending == m_pending.end())
            return;
        request = RecordedRequest();
    }
}

bool LoopbackHttpFixture::takeRequest(QByteArray& buffer, RecordedRequest* request) const
{
    // The head ends at the first blank line. Lines are split on LF and any trailing CR is dropped.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest parsed;
    qint64 contentLength = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            parsed.requestLine = line;
            continue;
        }
        parsed.headerLines.append(line);
        const qsizetype colon = line.indexOf(':');
        // The header name is matched case-insensitively, and a later Content-Length line overrides
        // an earlier one. A missing or non-numeric value counts as 0, which means no body.
        if (colon > 0 && line.left(colon).compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    // For "…content-length: 5\r\n\r\nhello", the body starts 4 bytes after the blank-line marker
    // and needs 5 bytes. If fewer have arrived, the buffer is left untouched for the next read.
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return false;
    parsed.body = buffer.mid(bodyStart, contentLength);
    // Only this request's bytes are removed, so any pipelined request behind it stays at the
    // front.
    buffer.remove(0, bodyStart + contentLength);
    *request = parsed;
    return true;
}

void LoopbackHttpFixture::holdReplies(bool hold)
{
    m_holding = hold;
}

void LoopbackHttpFixture::releaseHeld()
{
    // Holding is switched off first, so requests arriving from now on are answered at once.
    m_holding = false;
    // The list is emptied before answering, so the loop walks a fixed snapshot in arrival order.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, request] : held) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(socket, request);
    }
}

void LoopbackHttpFixture::releaseHeldAt(qsizetype index)
{
    // An out-of-range index is ignored. takeAt shifts the later held requests down by one.
    if (index < 0 || index >= m_held.size())
        return;
    const auto [socket, request] = m_held.takeAt(index);
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        answer(socket, request);
}

void LoopbackHttpFixture::answer(QTcpSocket* socket, const RecordedRequest& request)
{
    CannedResponse response;
    // A target with no table entry gets 404 with an empty body.
    response.status = 404;
    {
        QMutexLocker lock(&m_mutex);
        const QByteArray target = request.target();
        // With no '?', indexOf gives -1 and left(-1) returns the whole target, so the path equals
        // the target. For "/b?q=1" with only "/b" set, the "/b" entry answers.
        const QByteArray path = target.left(target.indexOf('?'));
        if (m_responses.contains(target))
            response = m_responses.value(target);
        else if (m_responses.contains(path))
            response = m_responses.value(path);
    }
    // The socket is aborted with no reply, and its buffer and number are dropped here, since no
    // disconnected cleanup is relied on for it.
    if (response.dropConnection) {
        socket->abort();
        m_pending.remove(socket);
        m_connectionNumbers.remove(socket);
        socket->deleteLater();
        return;
    }
    // The order is: status line, Content-Length from the body size, extra lines, then Connection:
    // close if needed. tst_loopback_fixture compares against exactly this layout.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     reasonPhrase(response.status) + Crlf;
    out += "Content-Length: " + QByteArray::number(response.body.size()) + Crlf;
    for (const QByteArray& line : response.headerLines)
        out += line + Crlf;
    // The connection closes only when the client asked for it. Otherwise it stays open for the
    // next request.
    const bool close = request.header("Connection").compare("close", Qt::CaseInsensitive) == 0;
    if (close)
        out += "Connection: close" + Crlf;
    out += Crlf;
    out += response.body;
    socket->write(out);
    if (close)
        socket->disconnectFromHost();
}

// The body is the GBK encoding of text.
void LoopbackHttpFixture::setReplyText(const QByteArray& target, const QString& text, int status)
{
    CannedResponse response;
    response.status = status;
    response.body = gbkBytes(text);
    setResponse(target, response);
}
