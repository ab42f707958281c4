/*
 * Rewrites each incoming cookie to path "/" and no domain before storing it, so the base jar files
 * it under the host that answered.
 */
#include "protocol/HostCookieJar.h"

#include <QNetworkCookie>
#include <QUrl>

bool HostCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url)
{
    QList<QNetworkCookie> hostWide;
    hostWide.reserve(cookies.size());
    for (QNetworkCookie cookie : cookies) {
        cookie.setPath(QStringLiteral("/"));
        cookie.setDomain(QString()); // host-only: the host the response came from
        hostWide.append(cookie);
    }
    return QNetworkCookieJar::setCookiesFromUrl(hostWide, url);
}
