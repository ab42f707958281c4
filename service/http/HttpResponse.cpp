/*
 * Builds handler answers and writes out a response's status line and headers; the body is sent
 * separately, after what head returns.
 */
#include "http/HttpResponse.h"

#include "protocol/GbkText.h"

#include <QDateTime>
#include <QLocale>

HttpResponse HttpResponse::gbkText(const QString& text, int status)
{
    HttpResponse response;
    response.status = status;
    // Only the status and body are set; the default GBK HTML content type, no extra headers and no
    // hold come from the member defaults.
    response.body = GbkText::encode(text);
    return response;
}

HttpResponse HttpResponse::bytes(const QByteArray& body, const QByteArray& contentType)
{
    HttpResponse response;
    response.body = body;
    response.contentType = contentType;
    return response;
}

QByteArray HttpResponse::reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // Statuses not listed, e.g. 302, still get a status line with this generic phrase.
        return "Status";
    }
}

QByteArray HttpResponse::head(bool keepAlive) const
{
    // The C locale keeps day and month names in English whatever the system locale is, as the HTTP
    // date format requires.
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    QByteArray out;
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Date: " + date.toLatin1() + "\r\n";
    out += "Server: vardelo-service\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    // Content-Length always comes from the body's size, so an empty body gives 0 and the client
    // frames the body by length.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto& header : headers)
        out += header.first + ": " + header.second + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    return out;
}
