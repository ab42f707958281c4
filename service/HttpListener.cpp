/*
 * Wraps one QTcpServer and turns each accepted socket into an HttpConnection that uses the
 * listener's handler. The listener counts open connections, increasing the count on accept and
 * decreasing it on each finished signal, and turns away sockets beyond the limit.
 */
#include "HttpListener.h"

#include <QTcpServer>
#include <QTcpSocket>

HttpListener::HttpListener(HttpHandler handler, QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_handler(std::move(handler))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpListener::accept);
}

bool HttpListener::listen(const QHostAddress& address, quint16 port)
{
    return m_server->listen(address, port);
}

void HttpListener::close()
{
    m_server->close();
}

quint16 HttpListener::port() const
{
    return m_server->serverPort();
}

QString HttpListener::errorString() const
{
    return m_server->errorString();
}

void HttpListener::accept()
{
    // Drains every pending socket in one go, because newConnection may stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_open >= MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto* connection = new HttpConnection(socket, m_handler, this);
        // The count drops only when the connection emits finished, which happens once per
        // connection.
        connect(connection, &HttpConnection::finished, this, [this] { --m_open; });
    }
}
