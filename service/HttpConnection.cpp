/*
 * Drives one accepted socket through repeated request cycles. Bytes collect in m_buffer, pump
 * parses the head and waits for the body, handle optionally runs a prework job on the worker pool,
 * and complete calls the handler and writes the response. A single-shot timer serves three
 * purposes: the idle timeout between requests, the head and request deadlines while one arrives,
 * and a grace period while paused or closing. Flags such as m_handling, m_paused, m_closing and
 * m_finished gate every entry point, so late signals and queued pumps do nothing once the
 * connection has moved on.
 */
#include "HttpConnection.h"

#include <QFutureWatcher>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// Qt's own receive buffer per socket; the request itself is collected in m_buffer.
constexpr qint64 SocketReadBuffer = 64 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpHandler handler, HttpPrework prework,
                               QThreadPool* workers, const HttpLimits& limits, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)),
      m_prework(std::move(prework)), m_workers(workers), m_limits(limits)
{
    // Starts the progress clock at accept, so msSinceProgress counts from there until the first
    // request completes.
    m_progress.start();
    // Parenting the socket to the connection deletes it together with the connection.
    m_socket->setParent(this);
    m_socket->setReadBufferSize(SocketReadBuffer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::pump);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::finish);
    armWaitTimer();
    // Bytes that arrived before these connections were made will not raise readyRead again, so a
    // pump is queued for them.
    if (m_socket->bytesAvailable() > 0)
        schedulePump();
}

qsizetype HttpConnection::bufferedBytes() const
{
    return m_buffer.size() + m_socket->bytesAvailable() + m_socket->bytesToWrite();
}

void HttpConnection::evict()
{
    // Aborting drops unsent output at once. finish() is guarded by m_finished, so a disconnected
    // signal that also calls it has no further effect.
    m_socket->abort();
    finish();
}

void HttpConnection::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    Q_EMIT finished();
    // finished is emitted before deletion is queued, so listeners still see a live object in their
    // slot.
    deleteLater();
}

void HttpConnection::schedulePump()
{
    // Many readyRead or bytesWritten signals collapse into a single queued pump.
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pumpQueued = false;
            pump();
        },
        Qt::QueuedConnection);
}

void HttpConnection::startRequestClock()
{
    // Started only once per request, at its first byte. Later calls keep the original start so the
    // deadlines are not extended.
    if (m_requestClock.isValid())
        return;
    m_requestClock.start();
    m_timer.start(m_limits.headDeadlineMs);
}

void HttpConnection::armWaitTimer()
{
    // Between requests the idle timeout applies; once a request has begun, its deadlines.
    if (m_buffer.isEmpty() && !m_haveHead) {
        m_requestClock.invalidate();
        m_timer.start(m_limits.idleTimeoutMs);
        return;
    }
    // Restarting the clock here means leftover pipelined bytes, or a resumed read, get a fresh
    // head deadline counted from now.
    m_requestClock.invalidate();
    startRequestClock();
}

// Reads what the socket holds and handles at most one complete request.
void HttpConnection::pump()
{
    if (m_finished)
        return;
    if (m_closing) {
        // While closing, input is read and discarded so it cannot pile up in Qt's buffer.
        m_socket->readAll();
        return;
    }
    if (m_handling)
        return;
    // Backpressure: no new request is read while more than maxPendingOutput reply bytes wait to be
    // sent.
    if (m_socket->bytesToWrite() > m_limits.maxPendingOutput) {
        if (!m_paused) {
            // The peer does not read: stop reading its requests, and drop it when it stays so.
            m_paused = true;
            m_timer.start(m_limits.idleTimeoutMs);
        }
        return;
    }
    if (m_paused) {
        m_paused = false;
        armWaitTimer();
    }

    // Reads at most one maximal request: head limit, 4 for the blank line, and body limit, minus
    // what is buffered. With limits of 8192 and 65536 and 1000 bytes buffered, up to 72732 bytes
    // are read.
    const qsizetype room = m_limits.maxHeadBytes + 4 + m_limits.maxBodyBytes - m_buffer.size();
    if (room > 0 && m_socket->bytesAvailable() > 0) {
        m_buffer += m_socket->read(room);
        startRequestClock();
    }

    if (!m_haveHead) {
        HttpHeadParser::Result head = HttpHeadParser::parse(m_buffer, m_limits);
        if (head.status == HttpHeadParser::Status::Failed) {
            refuse(head.errorStatus, head.errorText);
            return;
        }
        if (head.status == HttpHeadParser::Status::Incomplete) {
            if (m_buffer.isEmpty())
                armWaitTimer(); // only blank lines so far
            return;
        }
        m_haveHead = true;
        m_request = std::move(head.request);
        m_bodyLength = head.bodyLength;
        if (head.expectsContinue)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        // The timer switches from the head deadline to whatever remains of the whole-request
        // deadline, both measured from the first byte. The value is clamped at 0, so an already
        // expired deadline fires at once.
        m_timer.start(qMax<qint64>(0, m_limits.requestDeadlineMs - m_requestClock.elapsed()));
    }
    if (m_buffer.size() < m_bodyLength)
        return;

    HttpRequest request = std::move(m_request);
    // Bytes past the body stay in m_buffer as the start of the next pipelined request.
    request.body = m_buffer.left(m_bodyLength);
    m_buffer.remove(0, m_bodyLength);
    m_haveHead = false;
    m_request = HttpRequest();
    handle(std::move(request));
}

void HttpConnection::handle(HttpRequest request)
{
    m_timer.stop();
    m_handling = true;
    // With no prework job, the handler runs synchronously in this call.
    std::function<void()> job = m_prework ? m_prework(request) : std::function<void()>();
    if (!job) {
        complete(request);
        return;
    }
    // The watcher dies with the connection, so a job that ends after a disconnect is
    // simply dropped.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        complete(request);
    });
    // The job runs on the shared worker pool. complete() runs back on this thread when the watcher
    // reports the job finished.
    watcher->setFuture(QtConcurrent::run(m_workers, std::move(job)));
}

void HttpConnection::complete(const HttpRequest& request)
{
    m_handling = false;
    m_progress.restart();
    const QByteArray connection = request.header("Connection").toLower();
    // HTTP/1.0 keeps the connection open only on request. HTTP/1.1 keeps it open unless the client
    // asks for close.
    const bool keepAlive = request.version == "HTTP/1.0" ? connection.contains("keep-alive")
                                                         : !connection.contains("close");
    HttpResponse response;
    try {
        response = m_handler(request);
    } catch (const std::exception&) {
        // An exception from the handler becomes a 500 instead of escaping into the event loop.
        response = HttpResponse::gbkText(QStringLiteral("服务内部故障"), 500);
    }
    // HEAD responses are serialized without their body.
    respond(response, keepAlive, request.method == "HEAD");
    if (m_closing || m_finished)
        return;
    armWaitTimer();
    // The next pipelined request waits for the next turn of the event loop, so one
    // connection cannot keep the others waiting.
    schedulePump();
}

void HttpConnection::onBytesWritten()
{
    // Resumes reading once the backlog of unsent output has drained to the limit.
    if (m_paused && m_socket->bytesToWrite() <= m_limits.maxPendingOutput)
        schedulePump();
}

void HttpConnection::onTimeout()
{
    if (m_handling || m_finished)
        return;
    // Closing, paused and idle connections are silently aborted when the timer fires. Only a
    // request that is still arriving gets a 408.
    if (m_closing || m_paused || !m_requestClock.isValid()) {
        m_socket->abort();
        finish();
        return;
    }
    refuse(408, QStringLiteral("请求超时"));
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive, bool headOnly)
{
    m_socket->write(response.serialize(keepAlive, headOnly));
    // On close the buffered input and request clock are dropped, and disconnectFromHost lets the
    // queued response finish sending first.
    if (!keepAlive) {
        m_closing = true;
        m_timer.stop();
        m_requestClock.invalidate();
        m_buffer.clear();
        m_socket->disconnectFromHost();
        // A peer that takes no data must not hold the socket for ever.
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_timer.start(m_limits.idleTimeoutMs);
    }
}

void HttpConnection::refuse(int status, const QString& text)
{
    respond(HttpResponse::gbkText(text, status), false, false);
}
