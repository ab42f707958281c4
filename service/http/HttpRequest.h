#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One parsed HTTP/1.x request as the listeners hand it to a handler.
class HttpRequest
{
public:
    QByteArray method;  // upper-case token as sent ("GET", "POST", ...)
    QString path;       // percent-decoded path, always starting with "/"
    QByteArray query;   // raw query text after "?", without the "?"
    QByteArray version; // "HTTP/1.1" or "HTTP/1.0"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString peer; // the client's address ("127.0.0.1"); empty when not known

    // Value of the first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // One decoded query item ("mobilenum" of "/mobinfo.do?mobilenum=..."); empty when absent.
    QString queryValue(const QString& key) const;
};
