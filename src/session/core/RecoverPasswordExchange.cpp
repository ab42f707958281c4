/*
 * Builds the password-recovery request from account, phone and image code, and sorts the reply
 * into one kind for each known service text.
 */
#include "session/core/RecoverPasswordExchange.h"

QStringList RecoverPasswordExchange::requestFields(const QString& account, const QString& phone,
                                                   const QString& code)
{
    return {account, phone, code};
}

RecoverPasswordOutcome RecoverPasswordExchange::judge(const ServiceReply& reply)
{
    using Kind = RecoverPasswordOutcome::Kind;
    RecoverPasswordOutcome outcome;
    // A reply the shared check settles keeps the kind it set; only the rest are compared below.
    if (settleSharedReply(reply, outcome))
        return outcome;
    const QString& text = reply.text;
    // Each match is exact, so a known text with extra words or spaces lands in Other.
    if (text == QStringLiteral("成功"))
        outcome.kind = Kind::Recovered;
    else if (text == QStringLiteral("失败"))
        outcome.kind = Kind::NoMatch;
    else if (text == QStringLiteral("验证码不正确"))
        outcome.kind = Kind::WrongCode;
    else if (text == QStringLiteral("一个小时内只能找回一次"))
        outcome.kind = Kind::HourlyLimit;
    else if (text == QStringLiteral("发送不成功"))
        outcome.kind = Kind::SendFailed;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
