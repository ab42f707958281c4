#include "funds/core/CardLookupExchange.h"

#include "protocol/ReplyFields.h"

QStringList CardLookupExchange::requestFields(const QString& userName, const QString& loginPassword,
                                              const QString& cardNumber)
{
    return {userName, loginPassword, cardNumber};
}

CardLookupOutcome CardLookupExchange::judge(const ServiceReply& reply)
{
    using Kind = CardLookupOutcome::Kind;
    const QString notACard = QStringLiteral("不是正确的的银行卡号");
    CardLookupOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    if (reply.text == notACard) {
        outcome.kind = Kind::NotACardNumber;
        return outcome;
    }
    if (reply.text == QStringLiteral("失败")) {
        outcome.kind = Kind::Failed;
        return outcome;
    }
    if (reply.text == QStringLiteral("信用卡")) {
        outcome.kind = Kind::CreditCard;
        return outcome;
    }
    const ReplyFields fields(reply.text);
    // A "成功" names the bank in field 2 and the remark in field 3; a missing field reads
    // empty (and then stays empty: the number is accepted and locked either way).
    if (reply.text.contains(QStringLiteral("成功"))) {
        outcome.kind = Kind::Identified;
        outcome.bankName = fields.text(2);
        outcome.remark = fields.text(3);
        return outcome;
    }
    outcome.kind = Kind::Unidentified;
    outcome.notFoundNotice = reply.text.contains(QStringLiteral("暂无记录")) ||
                             reply.text.contains(notACard) ||
                             reply.text.contains(QStringLiteral("未能识别的银行卡号"));
    return outcome;
}
