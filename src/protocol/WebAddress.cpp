#include "protocol/WebAddress.h"

#include <QRegularExpression>
#include <QUrl>

bool WebAddress::isWebAddress(const QString& text)
{
    // Surrounding spaces make the text fail the check rather than being trimmed away.
    if (text.isEmpty() || text != text.trimmed())
        return false;
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme();
    return address.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !address.host().isEmpty() && text.contains(QLatin1String("://"));
}

QString WebAddress::withDefaultScheme(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    // "name:" followed by anything but a port number is a scheme of its own.
    static const QRegularExpression scheme(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9]+(?:[/?#]|$))"));
    if (scheme.match(trimmed).hasMatch())
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}
