/*
 * Sends one HTTP request over a loopback TCP socket and reads back one response by hand, with no
 * event loop. exchange opens a socket through connectIfNeeded when none is open, writes the whole
 * request, then reads until the header block and the Content-Length body bytes are in m_buffer.
 * Bytes received past that answer stay in m_buffer for the next exchange, and a new connection
 * clears them. Any connect, send or receive failure closes the socket and yields an empty array,
 * and the next call starts with a new connection.
 */
#include "BlockingHttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

BlockingHttpClient::BlockingHttpClient(quint16 port, bool keepAlive)
    : m_port(port), m_keepAlive(keepAlive)
{
}

BlockingHttpClient::~BlockingHttpClient()
{
    disconnect();
}

bool BlockingHttpClient::connectIfNeeded()
{
    if (m_fd >= 0)
        return true;
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return false;
    // A zero source lets the kernel pick the local address; otherwise the socket is bound before
    // connect so that the connection comes from that loopback address.
    if (m_source != 0) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(m_source);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            disconnect();
            return false;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        disconnect();
        return false;
    }
    // Without TCP_NODELAY, a small request written after a reply could be held back by Nagle's
    // algorithm on every kept-alive exchange.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_buffer.clear();
    return true;
}

void BlockingHttpClient::disconnect()
{
    if (m_fd < 0)
        return;
    // Linger on with a zero timeout makes close send a reset instead of a normal shutdown.
    const linger reset{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(m_fd);
    m_fd = -1;
}

QByteArray BlockingHttpClient::exchange(const QByteArray& request)
{
    if (!connectIfNeeded())
        return {};
    // send may accept only part of the request, so the loop advances by what each call took.
    // MSG_NOSIGNAL makes a closed peer give an error return instead of SIGPIPE.
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n = ::send(m_fd, request.constData() + sent,
                                 static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            disconnect();
            return {};
        }
        sent += n;
    }

    char chunk[16384];
    qsizetype headEnd = -1;
    qint64 length = -1;
    for (;;) {
        if (headEnd < 0) {
            headEnd = m_buffer.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                const QByteArray head = m_buffer.left(headEnd).toLower();
                // The head is lowercased and the match starts after a line break, so any
                // capitalisation of the name is found; 17 is the length of "\r\ncontent-length:".
                // For "\r\nContent-Length: 42\r\n" the text up to the next '\r' trims to 42. With
                // no such header the body is taken as empty.
                const qsizetype at = head.indexOf("\r\ncontent-length:");
                length = at < 0 ? 0
                                : head.mid(at + 17, head.indexOf('\r', at + 2) - at - 17)
                                      .trimmed()
                                      .toLongLong();
            }
        }
        if (headEnd >= 0 && m_buffer.size() >= headEnd + 4 + length)
            break;
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            disconnect();
            return {};
        }
        m_buffer.append(chunk, n);
    }
    const QByteArray body = m_buffer.mid(headEnd + 4, length);
    // Only this answer is removed, so bytes already received for a later answer stay.
    m_buffer.remove(0, headEnd + 4 + length);
    if (!m_keepAlive)
        disconnect();
    return body;
}
