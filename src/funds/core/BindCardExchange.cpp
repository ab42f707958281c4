/*
 * Lists the fields in the order the card-binding script takes them, and turns its reply into an
 * outcome. The shared cases are settled first; after that, the exact reply "成功" means Bound.
 */
#include "funds/core/BindCardExchange.h"

QStringList BindCardExchange::requestFields(const QString& userName, const QString& loginPassword,
                                            const QString& cardNumber, const QString& bankName,
                                            const QString& remark)
{
    return {userName, loginPassword, cardNumber, bankName, remark};
}

BindCardOutcome BindCardExchange::judge(const ServiceReply& reply)
{
    BindCardOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // The match is on the whole text, so a longer reply that only contains "成功" counts as
    // Rejected.
    outcome.kind = reply.text == QStringLiteral("成功") ? BindCardOutcome::Kind::Bound
                                                        : BindCardOutcome::Kind::Rejected;
    return outcome;
}
