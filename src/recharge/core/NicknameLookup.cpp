/*
 * Fetches a QQ nickname. queryUrl builds the GET address and run fetches the page under the
 * account scope. judge returns a settled shared outcome as it is, and otherwise parses the page
 * text with extractKeyedValue.
 */
#include "recharge/core/NicknameLookup.h"

#include "protocol/GbkText.h"
#include "protocol/ServiceExchange.h"
#include "recharge/core/ExtractKeyedValue.h"

QString NicknameLookup::queryUrl(const QString& origin, const QString& qqNumber)
{
    return origin + QStringLiteral("/fcg-bin/cgi_get_portrait.fcg?uins=") +
           QString::fromLatin1(GbkText::encode(qqNumber).toPercentEncoding());
}

QString NicknameLookup::parse(const QString& reply)
{
    // A reply that holds ,"Nick",0 gives Nick. A reply that lacks either marker, or has no "\",0"
    // after the first ",\"", gives an empty string.
    return extractKeyedValue(reply, QStringLiteral(",\""), QStringLiteral("\",0"));
}

NicknameOutcome NicknameLookup::judge(const ServiceReply& reply)
{
    NicknameOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = NicknameOutcome::Kind::Answered;
    // The kind stays Answered even when parse finds no nickname, so an empty nickname is an
    // ordinary answer.
    outcome.nickname = parse(reply.text);
    return outcome;
}

QCoro::Task<NicknameOutcome> NicknameLookup::run(ServiceClient& client, QString origin,
                                                 QString qqNumber)
{
    co_return judge(co_await client.getPage(QStringLiteral("cgi_get_portrait.fcg"),
                                            queryUrl(origin, qqNumber),
                                            ServiceClient::Scope::Account));
}
