#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

// What a handler answers; HttpConnection writes it out with the framing headers.
class HttpResponse
{
public:
    int status = 200;
    QByteArray contentType = "text/html; charset=gbk";
    QList<QPair<QByteArray, QByteArray>> headers; // extra lines, e.g. Set-Cookie
    QByteArray body;
    // Demo triggers of the recharge orders: the answer is held this long before it is sent
    // (an operator that answers slowly), or never sent and the connection dropped instead
    // (a reply lost on its way back). The connection stays busy meanwhile.
    std::chrono::milliseconds holdFor{0};
    bool lost = false;

    // A text answer in GBK, as the service and the outside services give them.
    static HttpResponse gbkText(const QString& text, int status = 200);
    static HttpResponse bytes(const QByteArray& body, const QByteArray& contentType);

    static QByteArray reasonPhrase(int status);
    // Status line, headers and the blank line; the body follows them as it is.
    QByteArray head(bool keepAlive) const;
};
