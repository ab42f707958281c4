#include "recharge/core/NicknameLookup.h"

#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "recharge/core/ExtractKeyedValue.h"

QString NicknameLookup::queryUrl(const QString& origin, const QString& qqNumber)
{
    return origin + QStringLiteral("/fcg-bin/cgi_get_portrait.fcg?uins=") +
           QString::fromLatin1(GbkText::encode(qqNumber).toPercentEncoding());
}

QString NicknameLookup::parse(const QString& reply)
{
    return extractKeyedValue(reply, QStringLiteral(",\""), QStringLiteral("\",0"));
}

QCoro::Task<QString> NicknameLookup::run(HttpTransport& transport, QString origin, QString qqNumber)
{
    // A GET with an empty method, no proxy, no headers and no body.
    const QString reply = co_await transport.requestText(queryUrl(origin, qqNumber), QString());
    co_return parse(reply);
}
