#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// One accepted socket: reads HTTP/1.0 and 1.1 requests (keep-alive and pipelining
// included), hands each complete request to the handler and writes its response.
// Bodies must come with Content-Length; anything malformed or too large is answered with
// the matching 4xx/5xx status and the connection is closed.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype MaxHeadBytes = 16 * 1024;
    static constexpr qsizetype MaxBodyBytes = 1024 * 1024;
    static constexpr int MaxHeaderLines = 100;
    // A connection that sends nothing for this long is closed.
    static constexpr int IdleTimeoutMs = 60000;

    HttpConnection(QTcpSocket* socket, HttpHandler handler, QObject* parent = nullptr);

Q_SIGNALS:
    void finished();

private:
    enum class HeadResult { Incomplete, Ready, Failed };

    void onReadyRead();
    void processBuffer();
    HeadResult parseHead();
    void respond(const HttpResponse& response, bool keepAlive, bool headOnly);
    void refuse(int status, const QString& text);
    bool wantsKeepAlive() const;

    QTcpSocket* m_socket;
    HttpHandler m_handler;
    QByteArray m_buffer;
    QTimer m_idle;

    // The request whose head has been read and whose body is awaited.
    bool m_haveHead = false;
    HttpRequest m_request;
    qsizetype m_bodyLength = 0;
    bool m_closing = false;
};
