#pragma once

#include "batch/core/BatchRow.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class AccountState;
class ServiceClient;

// The prices of a batch's rows from the price lookup (chaxunjinhuojia.php), asked once per
// kind, carrier and face value and kept for the run. A row the lookup does not price is not
// sent: it becomes Invalid with the reason the recharge page gives for that answer.
class BatchPriceList
{
public:
    BatchPriceList(AccountState& account, ServiceClient& client);

    // Prices the Pending rows of the signed-in account; false (and the rows not yet priced
    // keep no price) when the service could not be reached. The rows must outlive the call.
    QCoro::Task<bool> price(QList<BatchRow>* rows);

private:
    struct Answer
    {
        double price = 0;
        QString refusal; // why the row cannot be priced; empty when it is
    };
    static QString keyOf(const BatchRow& row);
    QCoro::Task<std::optional<Answer>> lookUp(BatchRow row);

    AccountState& m_account;
    ServiceClient& m_client;
    QHash<QString, Answer> m_answers;
};
