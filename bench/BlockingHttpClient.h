#pragma once

#include <QByteArray>

// The least an HTTP/1.1 client can do with blocking POSIX sockets: write one request,
// read the status line, the header lines and Content-Length bytes of body. Used as the
// yardstick for the cost of the Qt-based transport.
class BlockingHttpClient
{
public:
    // keepAlive: one connection for all exchanges; otherwise a new connection for each,
    // closed right after the answer (reset, so that no TIME_WAIT piles up in long runs).
    BlockingHttpClient(quint16 port, bool keepAlive);
    ~BlockingHttpClient();
    BlockingHttpClient(const BlockingHttpClient&) = delete;
    // Connects from this loopback address (host byte order, e.g. 0x7f000002 for 127.0.0.2)
    // instead of 127.0.0.1, for the service's per-address limits.
    void setSourceAddress(quint32 address) { m_source = address; }
    BlockingHttpClient& operator=(const BlockingHttpClient&) = delete;

    // Sends the complete request bytes and returns the response body; empty on failure.
    QByteArray exchange(const QByteArray& request);

private:
    bool connectIfNeeded();
    void disconnect();

    quint16 m_port;
    quint32 m_source = 0;
    bool m_keepAlive;
    int m_fd = -1;
    QByteArray m_buffer;
};
