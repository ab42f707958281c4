/*
 * Builds the withdrawal request fields and maps the reply onto a WithdrawOutcome. The shared
 * handling is tried first. The exact reply "失败" is a refused pay password. A "成功" reply with at
 * least four fields is Withdrawn. Anything else stays Rejected.
 */
#include "funds/core/WithdrawExchange.h"

#include "protocol/ReplyFields.h"

QStringList WithdrawExchange::requestFields(const QString& userName, const QString& loginPassword,
                                            const QString& payPassword, const QString& amountText)
{
    return {userName, loginPassword, payPassword, amountText};
}

WithdrawOutcome WithdrawExchange::judge(const ServiceReply& reply)
{
    using Kind = WithdrawOutcome::Kind;
    WithdrawOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = Kind::Rejected;
    if (reply.text == QStringLiteral("失败")) {
        outcome.kind = Kind::PayPasswordRefused;
        return outcome;
    }
    const ReplyFields fields(reply.text);
    // The balances come from the reply or not at all.
    if (reply.text.contains(QStringLiteral("成功")) && fields.count() >= 4) {
        outcome.kind = Kind::Withdrawn;
        outcome.fundsBalance = fields.decimal(2);
        outcome.withdrawingFunds = fields.decimal(3);
        // The due time is kept as the reply's text, without parsing.
        outcome.dueTime = fields.text(4);
    }
    return outcome;
}
