#pragma once

#include <QString>

// URL operations of the transport. Besides "http://" URLs the functions understand
// "https://" ones (default port 443), so a deployment behind TLS needs only another URL.

// Host of the URL, lower-cased; without the port unless withPort is set.
QString urlHost(const QString& url, bool withPort = false);
// Port number: the number after the host's ":", else 80 (443 for https).
int urlPort(const QString& url);
// Object path of the request line, query included; "/" when the URL has none.
QString urlPath(const QString& url);
// "http" or "https".
QString urlScheme(const QString& url);
