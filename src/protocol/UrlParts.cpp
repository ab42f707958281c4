#include "protocol/UrlParts.h"

#include "protocol/Amount.h"

namespace {

const QString HttpsPrefix = QStringLiteral("https://");
const QString HttpPrefix = QStringLiteral("http://");

qsizetype hostStart(const QString& url)
{
    if (url.startsWith(HttpsPrefix))
        return HttpsPrefix.size();
    const qsizetype http = url.indexOf(HttpPrefix);
    return http < 0 ? 0 : http + HttpPrefix.size();
}

} // namespace

QString urlScheme(const QString& url)
{
    return url.startsWith(HttpsPrefix) ? QStringLiteral("https") : QStringLiteral("http");
}

QString urlHost(const QString& url, bool withPort)
{
    const qsizetype start = hostStart(url);
    const qsizetype slash = url.indexOf(QLatin1Char('/'), start);
    QString host = slash < 0 ? url.mid(start) : url.mid(start, slash - start);
    if (!withPort) {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            host.truncate(colon);
    }
    return host.toLower();
}

int urlPort(const QString& url)
{
    const QString host = urlHost(url, true);
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return urlScheme(url) == QLatin1String("https") ? 443 : 80;
    // The decimal number after the colon, as atoi reads it.
    return Amount::readWhole(host.mid(colon + 1));
}

QString urlPath(const QString& url)
{
    // The path starts at the first "/" after the host. The host is taken where UrlHost
    // found it, so a host whose name also occurs in the scheme ("http://h/x") is not
    // mistaken for the "h" of "http".
    const qsizetype slash = url.indexOf(QLatin1Char('/'), hostStart(url));
    return slash < 0 ? QStringLiteral("/") : url.mid(slash);
}
