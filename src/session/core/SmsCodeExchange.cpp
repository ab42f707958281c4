/*
 * Sends the phone number for a registration SMS code and classifies the reply by exact text into
 * sent, too soon, send failed or other.
 */
#include "session/core/SmsCodeExchange.h"

QStringList SmsCodeExchange::requestFields(const QString& phone)
{
    return {phone};
}

SmsCodeOutcome SmsCodeExchange::judge(const ServiceReply& reply)
{
    using Kind = SmsCodeOutcome::Kind;
    SmsCodeOutcome outcome;
    // Whatever the shared check settles is returned as it set it.
    if (settleSharedReply(reply, outcome))
        return outcome;
    if (reply.text == QStringLiteral("发送成功"))
        outcome.kind = Kind::Sent;
    else if (reply.text == QStringLiteral("3分钟内只能发送一次验证码"))
        outcome.kind = Kind::TooSoon;
    else if (reply.text == QStringLiteral("发送失败"))
        outcome.kind = Kind::SendFailed;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
