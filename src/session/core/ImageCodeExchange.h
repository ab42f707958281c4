#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class HttpTransport;

// zhyzm.php: a plain GET (not a framed request) whose body is the picture of an image
// code. The cookie the answer sets is kept by the transport and travels with the
// following zhmm.php request, which is how the service knows which picture a typed code
// belongs to.
class ImageCodeExchange
{
public:
    static QString script() { return QStringLiteral("zhyzm.php"); }
    static QString url(const QString& serviceBaseUrl) { return serviceBaseUrl + script(); }

    // The picture bytes as they arrived; empty when the fetch failed.
    static QCoro::Task<QByteArray> run(HttpTransport& transport, QString serviceBaseUrl);
};
