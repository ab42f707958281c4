/*
 * Asks moshi.php to switch the sign-in mode, sending 1 for automatic and 0 for manual, and judges
 * the reply only by its field count.
 */
#include "usercentre/core/SignInModeExchange.h"

#include "protocol/ReplyFields.h"

QStringList SignInModeExchange::requestFields(const QString& userName, const QString& loginPassword,
                                              bool automatic)
{
    return {userName, loginPassword, automatic ? QStringLiteral("1") : QStringLiteral("0")};
}

SignInModeOutcome SignInModeExchange::judge(const ServiceReply& reply)
{
    using Kind = SignInModeOutcome::Kind;
    SignInModeOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // Only a count of exactly two matters, so a one- or three-field reply is Other even if it says
    // 成功.
    outcome.kind = ReplyFields(reply.text).count() == 2 ? Kind::ModeSet : Kind::Other;
    return outcome;
}
