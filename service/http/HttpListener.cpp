/*
 * Owns one listening socket and the open HttpConnection objects, each tagged with its peer address
 * and counted per address. A new socket gets room by closing the stalest idle connection of that
 * peer or of any peer; otherwise it is aborted. Each accepted connection shares the listener's
 * handler, prework, worker pool and WorkGate. Its grew signal triggers a budget check over all
 * connections, and its finished signal removes it from both maps.
 */
#include "http/HttpListener.h"

#include <QTcpServer>
#include <QTcpSocket>

// The gate is handed a callback to the total bytes held by this listener's connections, so its
// reservations are weighed against them.
HttpListener::HttpListener(HttpHandler handler, QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_handler(std::move(handler)),
      m_gate([this] { return bufferedBytes(); })
{
    m_gate.setLimits(m_limits);
    connect(m_server, &QTcpServer::newConnection, this, &HttpListener::accept);
}

bool HttpListener::listen(const QHostAddress& address, quint16 port)
{
    // A burst of new connections (a flood, then a normal client) waits in the kernel's queue
    // until the event loop takes it. With the default queue of 50 the kernel drops the SYNs
    // beyond it, and a dropped client retries only after a second.
    const int backlog = 2 * m_limits.maxConnections;
    // QTcpServer stops taking connections from the kernel once this many wait unaccepted, so its
    // queue is sized alike: 256 connections give 512.
    m_server->setListenBacklogSize(backlog);
    m_server->setMaxPendingConnections(backlog);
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

int HttpListener::pausedConnections() const
{
    int paused = 0;
    for (auto it = m_connections.constBegin(); it != m_connections.constEnd(); ++it)
        paused += it.key()->isPaused() ? 1 : 0;
    return paused;
}

qsizetype HttpListener::bufferedBytes() const
{
    qsizetype bytes = 0;
    for (auto it = m_connections.constBegin(); it != m_connections.constEnd(); ++it)
        bytes += it.key()->bufferedBytes();
    return bytes;
}

bool HttpListener::evictStalest(const QHostAddress* peer)
{
    HttpConnection* stalest = nullptr;
    for (auto it = m_connections.constBegin(); it != m_connections.constEnd(); ++it) {
        HttpConnection* candidate = it.key();
        // A connection waiting for the gate does not count as handling, so it can be chosen; on
        // equal idle times the first one found stays.
        if (candidate->isHandling() || (peer && it.value() != *peer))
            continue;
        if (!stalest || candidate->msSinceProgress() > stalest->msSinceProgress())
            stalest = candidate;
    }
    if (!stalest)
        return false;
    stalest->evict();
    return true;
}

void HttpListener::keepWithinBudget()
{
    for (;;) {
        qsizetype total = 0;
        HttpConnection* largest = nullptr;
        qsizetype largestBytes = 0;
        for (auto it = m_connections.constBegin(); it != m_connections.constEnd(); ++it) {
            const qsizetype bytes = it.key()->bufferedBytes();
            total += bytes;
            // largestBytes starts at zero, so a connection holding nothing is never chosen. The
            // sums are redone on each pass, so every eviction is counted.
            if (bytes > largestBytes && !it.key()->isHandling()) {
                largest = it.key();
                largestBytes = bytes;
            }
        }
        if (total <= m_limits.maxBufferedBytes || !largest)
            return;
        largest->evict();
    }
}

void HttpListener::forget(HttpConnection* connection)
{
    const auto it = m_connections.constFind(connection);
    if (it == m_connections.constEnd())
        return;
    const QHostAddress peer = it.value();
    m_connections.erase(it);
    // A connection not in the map is ignored. Per-address counts are dropped at zero, so the hash
    // keeps only peers with open connections.
    if (--m_perAddress[peer] <= 0)
        m_perAddress.remove(peer);
}

void HttpListener::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        // The per-address cap is checked first. If it needs an eviction and none is possible, the
        // total cap is not tried and the socket is aborted.
        const bool room =
            (m_perAddress.value(peer) < m_limits.maxConnectionsPerAddress || evictStalest(&peer)) &&
            (m_connections.size() < m_limits.maxConnections || evictStalest(nullptr));
        if (!room) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection =
            new HttpConnection(socket, m_handler, m_prework, &m_workers, m_limits, this);
        connection->setOffload(m_offload, &m_gate);
        // Each connection may keep its part of the budget in unsent replies.
        connection->setOutputShare([this] {
            // For example, 32 MiB over 4 open connections gives each 8 MiB. The lambda is
            // evaluated on each call, so the share shrinks as connections open; qMax keeps the
            // divisor at least one.
            return m_limits.maxBufferedBytes / qMax<qsizetype>(1, m_connections.size());
        });
        m_connections.insert(connection, peer);
        ++m_perAddress[peer];
        connect(connection, &HttpConnection::finished, this,
                [this, connection] { forget(connection); });
        connect(connection, &HttpConnection::grew, this, &HttpListener::keepWithinBudget);
    }
}
