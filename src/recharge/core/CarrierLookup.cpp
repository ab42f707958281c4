#include "recharge/core/CarrierLookup.h"

#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"

#include <QStringList>

QString CarrierInfo::line() const
{
    return region + QLatin1Char(' ') + carrier + QStringLiteral("运营商");
}

QString CarrierLookup::lookupNumber(const QString& fieldText)
{
    QString number = fieldText;
    number.remove(QLatin1Char(' '));
    return number;
}

QString CarrierLookup::queryUrl(const QString& origin, const QString& number)
{
    return origin + QStringLiteral("/mobinfo.do?mobilenum=") +
           QString::fromLatin1(GbkText::encode(number).toPercentEncoding());
}

CarrierInfo CarrierLookup::parse(const QString& reply)
{
    CarrierInfo info;
    if (reply == QStringLiteral("暂时不支持此类号码"))
        return info;
    const QStringList fields = reply.split(QLatin1Char('|'));
    if (reply.isEmpty() || fields.size() != 3)
        return info;
    info.known = true;
    info.region = fields.at(1);
    info.carrier = fields.at(2);
    return info;
}

QCoro::Task<CarrierInfo> CarrierLookup::run(HttpTransport& transport, QString origin,
                                            QString number)
{
    const QByteArray body = co_await transport.getFile(queryUrl(origin, number));
    co_return parse(GbkText::decode(body));
}
