#pragma once

#include "http/HttpLimits.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>

#include <functional>

class HttpConnection;

// Admits the work a port hands to its query workers: each job reserves room for its reply
// in the port's byte budget and takes a place in the queue (capped per peer address and in
// all) before it starts. A connection that finds no room waits in line, reading nothing,
// and is resumed in turn once replies have been sent or jobs have ended.
class WorkGate
{
public:
    // heldBytes: what the port's connections hold now (unread input, unsent replies).
    explicit WorkGate(std::function<qsizetype()> heldBytes) : m_heldBytes(std::move(heldBytes)) {}

    void setLimits(const HttpLimits& limits) { m_limits = limits; }

    // True when the connection's job may start now; false puts the connection in line, and
    // HttpConnection::resumeWork is called when its turn comes.
    bool enter(HttpConnection* connection, const QHostAddress& peer);
    // The connection's job ended (its reply is queued) or the connection went: frees its
    // room or its place in line, and lets those waiting in.
    void leave(HttpConnection* connection);
    // Lets in those waiting while there is room; cheap when nobody waits.
    void admitWaiting();

    int queuedWork() const { return int(m_admitted.size()); }
    int waitingConnections() const { return int(m_waiting.size()); }
    qsizetype reservedBytes() const { return m_admitted.size() * m_limits.workReservation; }

private:
    enum class Room
    {
        Yes,
        NotForThisAddress,
        No
    };
    Room roomFor(const QHostAddress& peer) const;
    void admit(HttpConnection* connection, const QHostAddress& peer);

    std::function<qsizetype()> m_heldBytes;
    HttpLimits m_limits;
    QHash<HttpConnection*, QHostAddress> m_admitted;
    QHash<QHostAddress, int> m_perAddress;
    QList<QPair<HttpConnection*, QHostAddress>> m_waiting;
};
