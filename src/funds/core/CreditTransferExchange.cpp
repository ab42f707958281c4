/*
 * Builds the transfer request fields and maps the reply onto a CreditTransferOutcome. A reply the
 * shared handling does not settle stays Rejected unless it contains "成功" and has at least three
 * fields, which makes it Transferred.
 */
#include "funds/core/CreditTransferExchange.h"

#include "protocol/ReplyFields.h"

QStringList CreditTransferExchange::requestFields(const QString& userName,
                                                  const QString& loginPassword,
                                                  const QString& amountText)
{
    return {userName, loginPassword, amountText};
}

CreditTransferOutcome CreditTransferExchange::judge(const ServiceReply& reply)
{
    CreditTransferOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = CreditTransferOutcome::Kind::Rejected;
    const ReplyFields fields(reply.text);
    // The balances come from the reply or not at all.
    if (reply.text.contains(QStringLiteral("成功")) && fields.count() >= 3) {
        outcome.kind = CreditTransferOutcome::Kind::Transferred;
        // The count check above requires at least three fields before positions 2 and 3 are read
        // as the new balances.
        outcome.fundsBalance = fields.decimal(2);
        outcome.creditBalance = fields.decimal(3);
    }
    return outcome;
}
