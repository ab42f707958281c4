#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

// Keeps every cookie a response sets for the whole host it came from (path "/"), for the
// life of the process, and sends it with every later request to that host.
class HostCookieJar : public QNetworkCookieJar
{
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
    QList<QNetworkCookie> cookies() const { return allCookies(); }
};
