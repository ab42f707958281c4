/*
 * Sends the account, login password, current and new pay password to xgzfmm.php in that order, and
 * maps the reply to an outcome. When settleSharedReply settles the reply, its kind stands and no
 * text is compared.
 */
#include "usercentre/core/ChangePayPasswordExchange.h"

QStringList ChangePayPasswordExchange::requestFields(const QString& userName,
                                                     const QString& loginPassword,
                                                     const QString& currentPayPassword,
                                                     const QString& newPayPassword)
{
    return {userName, loginPassword, currentPayPassword, newPayPassword};
}

ChangePayPasswordOutcome ChangePayPasswordExchange::judge(const ServiceReply& reply)
{
    using Kind = ChangePayPasswordOutcome::Kind;
    ChangePayPasswordOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // Both keywords are compared with the whole text: 成功 alone is Changed and 失败 alone is
    // WrongCurrent. A longer text holding either is Other.
    if (reply.text == QStringLiteral("成功"))
        outcome.kind = Kind::Changed;
    else if (reply.text == QStringLiteral("失败"))
        outcome.kind = Kind::WrongCurrent;
    else
        outcome.kind = Kind::Other;
    return outcome;
}
