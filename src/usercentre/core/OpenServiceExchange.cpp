/*
 * Builds the kaitong.php request and reads its reply: shared cases are settled first, then the
 * exact text 成功 is Opened and anything else Other.
 */
#include "usercentre/core/OpenServiceExchange.h"

QStringList OpenServiceExchange::requestFields(const QString& userName,
                                               const QString& loginPassword,
                                               const QString& voucherCode)
{
    // The literal kt is always the fourth field; the voucher slot carries whatever text the caller
    // passes.
    return {userName, loginPassword, voucherCode, QStringLiteral("kt")};
}

OpenServiceOutcome OpenServiceExchange::judge(const ServiceReply& reply)
{
    using Kind = OpenServiceOutcome::Kind;
    OpenServiceOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = reply.text == QStringLiteral("成功") ? Kind::Opened : Kind::Other;
    return outcome;
}
