/*
 * Checks a mood text against the 100-byte GBK limit and lists the request fields. A reply that the
 * shared rules leave unsettled becomes Stored when it is exactly 成功 and Other for any other text.
 */
#include "account/core/MoodExchange.h"

#include "protocol/GbkText.h"

bool MoodExchange::acceptable(const QString& text)
{
    return !text.isEmpty() && GbkText::byteLength(text) <= ByteLimit;
}

QStringList MoodExchange::requestFields(const QString& userName, const QString& loginPassword,
                                        const QString& mood)
{
    return {userName, loginPassword, mood};
}

MoodOutcome MoodExchange::judge(const ServiceReply& reply)
{
    MoodOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind =
        reply.text == QStringLiteral("成功") ? MoodOutcome::Kind::Stored : MoodOutcome::Kind::Other;
    return outcome;
}
