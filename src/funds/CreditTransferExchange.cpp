/*
 * Builds the request for a transfer between account funds and credit points and turns the
 * service's reply into a CreditTransferOutcome. run calls the script that matches the direction,
 * and judge classifies the reply.
 */
#include "funds/CreditTransferExchange.h"

#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"

QStringList CreditTransferExchange::requestFields(const QString& userName,
                                                  const QString& loginPassword,
                                                  const QString& amountText)
{
    return {userName, loginPassword, amountText};
}

QCoro::Task<CreditTransferOutcome> CreditTransferExchange::run(ServiceClient& client, bool toCredit,
                                                               QStringList fields)
{
    const ServiceReply reply = co_await client.call(script(toCredit), fields);
    co_return judge(reply);
}

CreditTransferOutcome CreditTransferExchange::judge(const ServiceReply& reply)
{
    CreditTransferOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // The outcome stays Rejected unless the reply contains 成功 and has at least three fields; only
    // then are both balances read, from fields 2 and 3.
    outcome.kind = CreditTransferOutcome::Kind::Rejected;
    const ReplyFields fields(reply.text);
    // The balances come from the reply or not at all.
    if (reply.text.contains(QStringLiteral("成功")) && fields.count() >= 3) {
        outcome.kind = CreditTransferOutcome::Kind::Transferred;
        outcome.fundsBalance = fields.decimal(2);
        outcome.creditBalance = fields.decimal(3);
    }
    return outcome;
}
