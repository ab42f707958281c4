#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What a handler answers; HttpConnection writes it out with the framing headers.
class HttpResponse
{
public:
    int status = 200;
    QByteArray contentType = "text/html; charset=gbk";
    QList<QPair<QByteArray, QByteArray>> headers; // extra lines, e.g. Set-Cookie
    QByteArray body;

    // A text answer in GBK, as the service and the outside services give them.
    static HttpResponse gbkText(const QString& text, int status = 200);
    static HttpResponse bytes(const QByteArray& body, const QByteArray& contentType);

    static QByteArray reasonPhrase(int status);
    // Status line, headers and the blank line; the body follows them as it is.
    QByteArray head(bool keepAlive) const;
};
