/*
 * Sends the sign-in claim to qiandao.php with the terminal appended. On a reply holding 成功 with
 * enough fields, it reads the credit balance, amount and time from fixed field positions.
 */
#include "usercentre/core/SignInClaimExchange.h"

#include "protocol/ReplyFields.h"

QStringList SignInClaimExchange::requestFields(const QString& userName,
                                               const QString& loginPassword)
{
    return {userName, loginPassword, terminal()};
}

SignInClaimOutcome SignInClaimExchange::judge(const ServiceReply& reply)
{
    using Kind = SignInClaimOutcome::Kind;
    SignInClaimOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = Kind::Other;
    // contains, not equality: a longer text with 成功 anywhere goes on to field parsing, while one
    // without it stays Other.
    if (!reply.text.contains(QStringLiteral("成功")))
        return outcome;
    const ReplyFields fields(reply.text);
    // A claim names the credit, the amount and the time; a shorter one changes nothing.
    if (fields.count() < 5)
        return outcome;
    // Only past both checks are the three values set; an Other outcome keeps balance 0 and both
    // texts empty.
    outcome.kind = Kind::Claimed;
    outcome.creditBalance = fields.decimal(2);
    outcome.amount = fields.text(3);
    outcome.creditedAt = fields.text(5);
    return outcome;
}
