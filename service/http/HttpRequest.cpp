/*
 * Reads fields of a parsed request. Header lookups match names case-insensitively and return the
 * first match, and query items are decoded on each call.
 */
#include "http/HttpRequest.h"

#include <QUrl>
#include <QUrlQuery>

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString HttpRequest::queryValue(const QString& key) const
{
    // "+" is a blank in form-style queries; QUrlQuery leaves it alone.
    QByteArray text = query;
    // "a+b" becomes "a%20b", which decodes as "a b"; a plus sent as %2B stays a plus.
    text.replace('+', "%20");
    const QUrlQuery items(QString::fromLatin1(text));
    return items.queryItemValue(key, QUrl::FullyDecoded);
}
