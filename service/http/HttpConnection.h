#pragma once

#include "http/HttpHeadParser.h"
#include "http/HttpLimits.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QTcpSocket;
class QThreadPool;
class WorkGate;

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Work a request needs before its handler runs that must not hold up the event loop (a
// password derivation): returns a job for the worker pool, or nothing when there is none.
// The job must not touch objects of the service's thread.
using HttpPrework = std::function<std::function<void()>(const HttpRequest&)>;
// A request answered away from the event loop (a long read-only query): a job that starts
// the work and gives the future of its response, or nothing when the handler answers it on
// the event loop. The job is started once the port's WorkGate lets it in.
using HttpOffload = std::function<std::function<QFuture<HttpResponse>()>(const HttpRequest&)>;

// One accepted socket: reads HTTP/1.0 and 1.1 requests (keep-alive and pipelining
// included), hands each complete request to the handler and writes its response. One
// request is handled per turn of the event loop, and none is read while too many reply
// bytes wait to be sent; of the requests only what the one being read needs is taken in.
// Replies are handed to the socket in pieces as it sends them, so a large body is held once
// and not copied. A request head must arrive within a deadline counted from its first byte
// (blank lines before it included). Anything malformed, too large or too slow is answered
// with the matching 4xx/5xx status and the connection is closed.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    // Prework jobs run on workers, which must outlive the connection.
    HttpConnection(QTcpSocket* socket, HttpHandler handler, HttpPrework prework,
                   QThreadPool* workers, const HttpLimits& limits, QObject* parent = nullptr);

    // Busy with a request (its prework or handler, or work the workers run). A request
    // waiting for the gate is not yet: such a connection may still be evicted.
    bool isHandling() const { return m_handling && !m_waitingForWork; }
    // Not reading because the peer does not take its replies.
    bool isPaused() const { return m_paused; }
    // Milliseconds since the connection was accepted or last completed a request.
    qint64 msSinceProgress() const { return m_progress.elapsed(); }
    // Bytes held for this connection: unread input and unsent output.
    qsizetype bufferedBytes() const;
    // Reply bytes not yet sent.
    qsizetype pendingOutput() const;
    // Closes the connection at once.
    void evict();
    // The requests answered off the event loop, and the gate their work passes.
    void setOffload(HttpOffload offload, WorkGate* gate)
    {
        m_offload = std::move(offload);
        m_gate = gate;
    }
    // Called by the gate when this connection's waiting work may start.
    void resumeWork();
    // The unsent reply bytes past which no further request is read (the connection's share
    // of its port's budget); limits.maxPendingOutput when not set.
    void setOutputShare(std::function<qsizetype()> share) { m_outputShare = std::move(share); }

Q_SIGNALS:
    void finished();
    // More bytes are held than before (a request read in, a reply queued).
    void grew();

private:
    void pump();
    void schedulePump();
    void handle(HttpRequest request);
    void startWork();
    void complete(const HttpRequest& request, std::optional<HttpResponse> answer = {});
    // Ends the request being handled with its answer, and goes on reading.
    void send(const HttpResponse& response, bool keepAlive, bool headOnly);
    void respond(const HttpResponse& response, bool keepAlive, bool headOnly);
    // Moves queued reply bytes into the socket while it holds little; closes the connection
    // once everything is out when it is to close.
    void sendMore();
    qsizetype outputLimit() const;
    void refuse(int status, const QString& text);
    void onTimeout();
    void onBytesWritten();
    void startRequestClock();
    void armWaitTimer();
    void finish();

    QTcpSocket* m_socket;
    HttpHandler m_handler;
    HttpPrework m_prework;
    HttpOffload m_offload;
    WorkGate* m_gate = nullptr;
    // Work waiting for the gate, and the request it answers.
    std::function<QFuture<HttpResponse>()> m_work;
    HttpRequest m_workRequest;
    QFutureWatcher<HttpResponse>* m_workWatcher = nullptr;
    std::function<qsizetype()> m_outputShare;
    QThreadPool* m_workers;
    HttpLimits m_limits;
    QByteArray m_buffer;
    // Reply pieces not yet handed to the socket; the first from m_outboxOffset on.
    QList<QByteArray> m_outbox;
    qsizetype m_outboxOffset = 0;
    qsizetype m_outboxBytes = 0;
    QTimer m_timer;
    QElapsedTimer m_requestClock; // valid while a request is arriving
    QElapsedTimer m_progress;

    // The request whose head has been read and whose body is awaited.
    bool m_haveHead = false;
    HttpRequest m_request;
    qsizetype m_bodyLength = 0;

    QHostAddress m_peer;
    bool m_handling = false;
    bool m_waitingForWork = false;
    bool m_paused = false;
    bool m_pumpQueued = false;
    bool m_closing = false;
    bool m_disconnecting = false;
    bool m_finished = false;
};
