/*
 * Sends the six registration fields and maps the exact reply texts to registered, wrong code, name
 * taken or other.
 */
#include "session/core/RegisterExchange.h"

QStringList RegisterExchange::requestFields(const Registration& r)
{
    // The list is positional and follows the header's zhuce.php order, so swapping two entries
    // sends values under the wrong fields.
    return {r.account, r.loginPassword, r.payPassword, r.realName, r.phone, r.smsCode};
}

RegisterOutcome RegisterExchange::judge(const ServiceReply& reply)
{
    using Kind = RegisterOutcome::Kind;
    RegisterOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    if (reply.text == QStringLiteral("注册成功"))
        outcome.kind = Kind::Registered;
    else if (reply.text == QStringLiteral("验证码不正确"))
        outcome.kind = Kind::WrongCode;
    else if (reply.text == QStringLiteral("存在"))
        outcome.kind = Kind::NameTaken;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
