#pragma once

#include "http/HttpConnection.h"
#include "http/HttpLimits.h"
#include "http/WorkGate.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

class QTcpServer;

// One listening port whose requests all go to one handler.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    HttpListener(HttpHandler handler, QObject* parent = nullptr);

    // Applies to connections accepted from now on.
    void setLimits(const HttpLimits& limits)
    {
        m_limits = limits;
        m_gate.setLimits(limits);
    }
    const HttpLimits& limits() const { return m_limits; }
    void setPrework(HttpPrework prework) { m_prework = std::move(prework); }
    void setOffload(HttpOffload offload) { m_offload = std::move(offload); }

    // port 0 picks any free port.
    bool listen(const QHostAddress& address, quint16 port);
    void close();
    quint16 port() const;
    QString errorString() const;

    int openConnections() const { return int(m_connections.size()); }
    int pausedConnections() const;
    // Input and output held for all open connections.
    qsizetype bufferedBytes() const;
    // The work handed to the workers: admitted (queued or running) and waiting for room.
    const WorkGate& workGate() const { return m_gate; }

private:
    void accept();
    // Closes the connection (of that peer, or of any peer when null) that has gone longest
    // without completing a request and is not busy with one; false when there is none.
    bool evictStalest(const QHostAddress* peer);
    // While the connections together hold more than limits.maxBufferedBytes, closes the one
    // holding most that is not busy with a request (a request read is always answered).
    void keepWithinBudget();
    void forget(HttpConnection* connection);

    QTcpServer* m_server;
    HttpHandler m_handler;
    HttpPrework m_prework;
    HttpOffload m_offload;
    HttpLimits m_limits;
    WorkGate m_gate;
    // Runs the prework of this port's requests. Owned here so that its threads end with the
    // listener, before the process's exit handlers run, and release what they hold.
    QThreadPool m_workers;
    QHash<HttpConnection*, QHostAddress> m_connections;
    QHash<QHostAddress, int> m_perAddress;
};
