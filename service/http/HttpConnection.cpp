#include "http/HttpConnection.h"

#include "http/WorkGate.h"

#include <QFutureWatcher>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace {

// Qt's own receive buffer per socket; the request itself is collected in m_buffer.
constexpr qint64 SocketReadBuffer = 16 * 1024;
// Reply bytes handed to the socket at a time; the rest waits in the outbox.
constexpr qsizetype SocketWriteChunk = 64 * 1024;

HttpResponse internalFault()
{
    return HttpResponse::gbkText(QStringLiteral("服务内部故障"), 500);
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpHandler handler, HttpPrework prework,
                               QThreadPool* workers, const HttpLimits& limits, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)),
      m_prework(std::move(prework)), m_workers(workers), m_limits(limits)
{
    m_progress.start();
    m_peer = socket->peerAddress();
    m_socket->setParent(this);
    m_socket->setReadBufferSize(SocketReadBuffer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        // What the socket took in counts toward the port's budget before anything else.
        Q_EMIT grew();
        pump();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::finish);
    armWaitTimer();
    if (m_socket->bytesAvailable() > 0)
        schedulePump();
}

qsizetype HttpConnection::bufferedBytes() const
{
    return m_buffer.size() + m_socket->bytesAvailable() + pendingOutput();
}

qsizetype HttpConnection::pendingOutput() const
{
    return m_socket->bytesToWrite() + m_outboxBytes;
}

qsizetype HttpConnection::outputLimit() const
{
    return m_outputShare ? qMin(m_limits.maxPendingOutput, m_outputShare())
                         : m_limits.maxPendingOutput;
}

void HttpConnection::evict()
{
    m_socket->abort();
    finish();
}

void HttpConnection::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    // A job not yet started is not started; its room goes to those waiting.
    if (m_workWatcher)
        m_workWatcher->future().cancel();
    m_work = {};
    if (m_gate && m_handling)
        m_gate->leave(this);
    m_buffer.clear();
    m_outbox.clear();
    m_outboxBytes = 0;
    Q_EMIT finished();
    deleteLater();
}

void HttpConnection::schedulePump()
{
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
    if (m_requestClock.isValid())
        return;
    m_requestClock.start();
    m_timer.start(m_limits.headDeadlineMs);
}

void HttpConnection::armWaitTimer()
{
    // Between requests the idle timeout applies; once a request has begun (a blank line
    // before it counts), its deadlines.
    if (!m_requestClock.isValid()) {
        if (m_buffer.isEmpty() && !m_haveHead) {
            m_timer.start(m_limits.idleTimeoutMs);
            return;
        }
        m_requestClock.start();
    }
    const int deadline = m_haveHead ? m_limits.requestDeadlineMs : m_limits.headDeadlineMs;
    m_timer.start(qMax<qint64>(0, deadline - m_requestClock.elapsed()));
}

// Reads what the current request needs and handles it once it is complete.
void HttpConnection::pump()
{
    if (m_finished)
        return;
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    if (m_handling)
        return;
    if (pendingOutput() > outputLimit()) {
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

    // Only the head, then only the body: requests pipelined behind wait in the socket.
    const qsizetype wanted = m_haveHead ? m_bodyLength : m_limits.maxHeadBytes + 4;
    const qsizetype room = wanted - m_buffer.size();
    if (room > 0 && m_socket->bytesAvailable() > 0) {
        m_buffer += m_socket->read(room);
        startRequestClock();
        Q_EMIT grew();
        if (m_finished)
            return;
    }

    if (!m_haveHead) {
        // Blank lines before a head are dropped by the parser; they do not restart any
        // timer, so they cannot keep a connection open.
        HttpHeadParser::Result head = HttpHeadParser::parse(m_buffer, m_limits);
        if (head.status == HttpHeadParser::Status::Failed) {
            refuse(head.errorStatus, head.errorText);
            return;
        }
        if (head.status == HttpHeadParser::Status::Incomplete)
            return;
        m_haveHead = true;
        m_request = std::move(head.request);
        m_bodyLength = head.bodyLength;
        if (head.expectsContinue) {
            m_outbox << QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n");
            m_outboxBytes += m_outbox.last().size();
            sendMore();
        }
        armWaitTimer();
        if (m_buffer.size() < m_bodyLength && m_socket->bytesAvailable() > 0)
            schedulePump(); // the body may wait in the socket already
    }
    if (m_buffer.size() < m_bodyLength)
        return;

    HttpRequest request = std::move(m_request);
    request.body = m_buffer.left(m_bodyLength);
    request.peer = m_socket->peerAddress().toString();
    m_buffer.remove(0, m_bodyLength);
    m_haveHead = false;
    m_request = HttpRequest();
    handle(std::move(request));
}

void HttpConnection::handle(HttpRequest request)
{
    m_timer.stop();
    m_handling = true;
    if (m_offload) {
        if (auto work = m_offload(request)) {
            m_work = std::move(work);
            m_workRequest = std::move(request);
            if (!m_gate || m_gate->enter(this, m_peer)) {
                startWork();
            } else {
                // No room for its reply yet: read nothing more until the gate lets it in, and
                // drop the connection when that takes as long as an idle one may stay.
                m_waitingForWork = true;
                m_timer.start(m_limits.idleTimeoutMs);
            }
            return;
        }
    }
    std::function<void()> job = m_prework ? m_prework(request) : std::function<void()>();
    if (!job) {
        complete(request);
        return;
    }
    // The watchers die with the connection, so a job that ends after a disconnect is
    // simply dropped.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        complete(request);
    });
    watcher->setFuture(QtConcurrent::run(m_workers, std::move(job)));
}

void HttpConnection::resumeWork()
{
    if (m_finished || !m_waitingForWork)
        return;
    m_waitingForWork = false;
    m_timer.stop();
    startWork();
}

void HttpConnection::startWork()
{
    auto work = std::move(m_work);
    m_work = {};
    m_workWatcher = new QFutureWatcher<HttpResponse>(this);
    connect(m_workWatcher, &QFutureWatcher<HttpResponse>::finished, this, [this] {
        QFutureWatcher<HttpResponse>* watcher = std::exchange(m_workWatcher, nullptr);
        watcher->deleteLater();
        if (m_finished)
            return;
        std::optional<HttpResponse> response;
        try {
            // Taken, not copied: the reply's bytes are held once, by the outbox.
            QFuture<HttpResponse> future = watcher->future();
            response = future.takeResult();
        } catch (...) {
            response = internalFault();
        }
        complete(std::exchange(m_workRequest, HttpRequest()), std::move(response));
        // The reply now counts as queued output; its reservation goes back.
        if (m_gate)
            m_gate->leave(this);
    });
    m_workWatcher->setFuture(work());
}

void HttpConnection::complete(const HttpRequest& request, std::optional<HttpResponse> answer)
{
    const QByteArray connection = request.header("Connection").toLower();
    const bool keepAlive = request.version == "HTTP/1.0" ? connection.contains("keep-alive")
                                                         : !connection.contains("close");
    const bool headOnly = request.method == "HEAD";
    if (!answer) {
        try {
            answer = m_handler(request);
        } catch (const std::exception&) {
            answer = internalFault();
        }
    }
    if (answer->lost) {
        // The demo's lost reply: the request was handled, its answer never leaves.
        evict();
        return;
    }
    if (answer->holdFor > std::chrono::milliseconds(0)) {
        // Still busy with the request while its answer is held: nothing further is read,
        // and neither the budget nor a newcomer closes the connection.
        QTimer::singleShot(answer->holdFor, this,
                           [this, response = std::move(*answer), keepAlive, headOnly] {
                               if (!m_finished)
                                   send(response, keepAlive, headOnly);
                           });
        return;
    }
    send(*answer, keepAlive, headOnly);
}

void HttpConnection::send(const HttpResponse& response, bool keepAlive, bool headOnly)
{
    m_handling = false;
    m_progress.restart();
    respond(response, keepAlive, headOnly);
    if (!m_closing && !m_finished) {
        m_requestClock.invalidate();
        armWaitTimer();
        // The next pipelined request waits for the next turn of the event loop, so one
        // connection cannot keep the others waiting.
        schedulePump();
    }
    Q_EMIT grew();
}

void HttpConnection::onBytesWritten()
{
    sendMore();
    if (m_paused && pendingOutput() <= outputLimit())
        schedulePump();
    if (m_gate)
        m_gate->admitWaiting();
}

void HttpConnection::onTimeout()
{
    if (m_waitingForWork) {
        evict();
        return;
    }
    if (m_handling || m_finished)
        return;
    if (m_closing || m_paused || !m_requestClock.isValid()) {
        m_socket->abort();
        finish();
        return;
    }
    refuse(408, QStringLiteral("请求超时"));
}

void HttpConnection::sendMore()
{
    while (!m_outbox.isEmpty() && m_socket->bytesToWrite() < SocketWriteChunk) {
        const QByteArray& front = m_outbox.first();
        const qsizetype piece = qMin(SocketWriteChunk, front.size() - m_outboxOffset);
        m_socket->write(front.constData() + m_outboxOffset, piece);
        m_outboxOffset += piece;
        m_outboxBytes -= piece;
        if (m_outboxOffset == front.size()) {
            m_outbox.removeFirst();
            m_outboxOffset = 0;
        }
    }
    if (m_closing && m_outbox.isEmpty() && !m_disconnecting) {
        m_disconnecting = true;
        m_socket->disconnectFromHost();
        // A peer that takes no data must not hold the socket for ever.
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_timer.start(m_limits.idleTimeoutMs);
    }
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive, bool headOnly)
{
    m_outbox << response.head(keepAlive);
    m_outboxBytes += m_outbox.last().size();
    if (!headOnly && !response.body.isEmpty()) {
        m_outbox << response.body;
        m_outboxBytes += response.body.size();
    }
    if (!keepAlive) {
        m_closing = true;
        m_requestClock.invalidate();
        m_buffer.clear();
        m_timer.start(m_limits.idleTimeoutMs);
    }
    sendMore();
}

void HttpConnection::refuse(int status, const QString& text)
{
    respond(HttpResponse::gbkText(text, status), false, false);
}
