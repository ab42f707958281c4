#pragma once

#include <QByteArray>
#include <QList>

// One HTTP request exactly as it arrived on the socket.
struct RecordedRequest
{
    QByteArray requestLine;        // "POST /denglu.php HTTP/1.1", without CR LF
    QList<QByteArray> headerLines; // in the order sent, each without CR LF
    QByteArray body;               // exactly Content-Length bytes
    int connection = 0;            // 1-based number of the connection it came on

    QByteArray method() const;
    QByteArray target() const; // path and query of the request line

    // Name of every header line, in order.
    QList<QByteArray> headerNames() const;
    // How many lines carry this header name (case-insensitive).
    int headerCount(const QByteArray& name) const;
    // Value of the first line with this name (case-insensitive), surrounding blanks removed;
    // empty when there is none.
    QByteArray header(const QByteArray& name) const;

    // The body as the service reads it: GBK text.
    QString bodyText() const;
    // The fields of a service frame, without its tag and digest.
    QStringList frameFields() const;
};

// The test side's one GBK conversion (the wire's code page).
QByteArray gbkBytes(const QString& text);
