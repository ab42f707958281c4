/*
 * Checks a voucher code through yanzhengdyj.php and sorts the reply by comparing the whole text.
 */
#include "usercentre/core/VoucherCheckExchange.h"

QStringList VoucherCheckExchange::requestFields(const QString& userName,
                                                const QString& loginPassword, const QString& code)
{
    return {userName, loginPassword, code};
}

VoucherCheckOutcome VoucherCheckExchange::judge(const ServiceReply& reply)
{
    using Kind = VoucherCheckOutcome::Kind;
    VoucherCheckOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // 成功 is Verified and 失败 NotFound only as the entire reply; any other text, even one containing
    // them, is Other.
    if (reply.text == QStringLiteral("成功"))
        outcome.kind = Kind::Verified;
    else if (reply.text == QStringLiteral("失败"))
        outcome.kind = Kind::NotFound;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
