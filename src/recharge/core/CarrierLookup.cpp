/*
 * Looks up a mobile number's region and carrier. lookupNumber strips the blanks, queryUrl builds
 * the GET address, and run fetches it under the account scope. judge then turns the reply into a
 * CarrierOutcome, decoding the bytes with GbkText and handing the text to parse.
 */
#include "recharge/core/CarrierLookup.h"

#include "protocol/GbkText.h"
#include "protocol/ServiceExchange.h"

#include <QStringList>

QString CarrierInfo::line() const
{
    // The known flag is not looked at here, so an unknown info yields " 运营商"; for region 北京 and
    // carrier 移动 it gives "北京 移动运营商".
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
    // The unsupported-number answer leaves known false, and so does any reply that does not split
    // into exactly three fields; field 1 is ignored. For example "x|北京|移动" gives region 北京 and
    // carrier 移动.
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

CarrierOutcome CarrierLookup::judge(const ServiceReply& reply)
{
    CarrierOutcome outcome;
    // A reply that settleSharedReply settles ends here with that outcome; only the rest count as
    // Answered.
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = CarrierOutcome::Kind::Answered;
    // The decoded text is kept in the outcome even when parse finds nothing known.
    outcome.text = GbkText::decode(reply.bytes);
    outcome.info = parse(outcome.text);
    return outcome;
}

QCoro::Task<CarrierOutcome> CarrierLookup::run(ServiceClient& client, QString origin,
                                               QString number)
{
    co_return judge(co_await client.getFile(QStringLiteral("mobinfo.do"), queryUrl(origin, number),
                                            ServiceClient::Scope::Account));
}
