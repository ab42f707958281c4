/*
 * Admits query work under three limits: a total count, a count per peer address and a byte budget.
 * Admitted connections are kept with their peer, and a per-address count goes with them.
 * Connections that find no room wait in a first-in, first-out list. enter admits a connection at
 * once only when nobody is waiting. leave frees a job or a place in line and then runs
 * admitWaiting, which resumes waiting connections in order for as long as the limits allow.
 */
#include "http/WorkGate.h"

#include "http/HttpConnection.h"

WorkGate::Room WorkGate::roomFor(const QHostAddress& peer) const
{
    if (m_admitted.size() >= m_limits.maxQueuedWork)
        return Room::No;
    // The replies queued and the room reserved for those being built, plus this one.
    if (m_heldBytes() + reservedBytes() + m_limits.workReservation > m_limits.maxBufferedBytes &&
        !m_admitted.isEmpty())
        return Room::No;
    if (m_perAddress.value(peer) >= m_limits.maxQueuedWorkPerAddress)
        return Room::NotForThisAddress;
    return Room::Yes;
}

void WorkGate::admit(HttpConnection* connection, const QHostAddress& peer)
{
    m_admitted.insert(connection, peer);
    ++m_perAddress[peer];
}

bool WorkGate::enter(HttpConnection* connection, const QHostAddress& peer)
{
    // Those already waiting go first.
    if (m_waiting.isEmpty() && roomFor(peer) == Room::Yes) {
        admit(connection, peer);
        return true;
    }
    m_waiting.append({connection, peer});
    return false;
}

void WorkGate::leave(HttpConnection* connection)
{
    const auto it = m_admitted.constFind(connection);
    if (it != m_admitted.constEnd()) {
        const QHostAddress peer = it.value();
        m_admitted.erase(it);
        // The count is dropped at zero, so the hash holds only addresses that have admitted work.
        if (--m_perAddress[peer] <= 0)
            m_perAddress.remove(peer);
    } else {
        m_waiting.removeIf(
            [connection](const auto& waiting) { return waiting.first == connection; });
    }
    admitWaiting();
}

void WorkGate::admitWaiting()
{
    QList<HttpConnection*> resumed;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        const Room room = roomFor(it->second);
        // No room at all stops the scan, so later connections cannot pass the head of the line. A
        // full address only skips its own connection, and other addresses behind it are still let
        // in.
        if (room == Room::No)
            break;
        if (room == Room::NotForThisAddress) {
            ++it;
            continue;
        }
        admit(it->first, it->second);
        resumed << it->first;
        it = m_waiting.erase(it);
    }
    // The connections are resumed after the scan is over, so nothing resumeWork does can change
    // m_waiting while it is being walked.
    for (HttpConnection* connection : resumed)
        connection->resumeWork();
}
