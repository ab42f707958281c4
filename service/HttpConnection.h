#pragma once

#include "HttpHeadParser.h"
#include "HttpLimits.h"
#include "HttpRequest.h"
#include "HttpResponse.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;
class QThreadPool;

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Work a request needs before its handler runs that must not hold up the event loop (a
// password derivation): returns a job for the worker pool, or nothing when there is none.
// The job must not touch objects of the service's thread.
using HttpPrework = std::function<std::function<void()>(const HttpRequest&)>;

// One accepted socket: reads HTTP/1.0 and 1.1 requests (keep-alive and pipelining
// included), hands each complete request to the handler and writes its response. One
// request is handled per turn of the event loop, and none is read while too many reply
// bytes wait to be sent. A request head must arrive within a deadline counted from its first
// byte. Anything malformed, too large or too slow is answered with the matching 4xx/5xx
// status and the connection is closed.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    // Prework jobs run on workers, which must outlive the connection.
    HttpConnection(QTcpSocket* socket, HttpHandler handler, HttpPrework prework,
                   QThreadPool* workers, const HttpLimits& limits, QObject* parent = nullptr);

    // Busy with a request (its prework or handler).
    bool isHandling() const { return m_handling; }
    // Not reading because the peer does not take its replies.
    bool isPaused() const { return m_paused; }
    // Milliseconds since the connection was accepted or last completed a request.
    qint64 msSinceProgress() const { return m_progress.elapsed(); }
    // Bytes held for this connection: unread input and unsent output.
    qsizetype bufferedBytes() const;
    // Closes the connection at once.
    void evict();

Q_SIGNALS:
    void finished();

private:
    void pump();
    void schedulePump();
    void handle(HttpRequest request);
    void complete(const HttpRequest& request);
    void respond(const HttpResponse& response, bool keepAlive, bool headOnly);
    void refuse(int status, const QString& text);
    void onTimeout();
    void onBytesWritten();
    void startRequestClock();
    void armWaitTimer();
    void finish();

    QTcpSocket* m_socket;
    HttpHandler m_handler;
    HttpPrework m_prework;
    QThreadPool* m_workers;
    HttpLimits m_limits;
    QByteArray m_buffer;
    QTimer m_timer;
    QElapsedTimer m_requestClock; // valid while a request is arriving
    QElapsedTimer m_progress;

    // The request whose head has been read and whose body is awaited.
    bool m_haveHead = false;
    HttpRequest m_request;
    qsizetype m_bodyLength = 0;

    bool m_handling = false;
    bool m_paused = false;
    bool m_pumpQueued = false;
    bool m_closing = false;
    bool m_finished = false;
};
