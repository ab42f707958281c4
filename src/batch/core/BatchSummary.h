#pragma once

#include "batch/core/BatchRow.h"

#include <QList>
#include <QString>

// What a batch comes to before it is sent: how many rows, how many go, what they are worth
// and what they cost against the account's credit balance.
struct BatchSummary
{
    int rows = 0;           // every row read
    int sendable = 0;       // valid, priced, unsent and not an undecided duplicate
    int invalid = 0;        // failed the checks or the price lookup
    int duplicates = 0;     // the user has not yet said whether they go
    int unpriced = 0;       // valid rows whose price is not known yet
    double faceTotal = 0;   // yuan, mobile credit's face values
    qint64 dataTotalMb = 0; // mobile data's sizes (1G = 1024 MB)
    double costTotal = 0;   // yuan, the prices of the sendable rows
    double creditBalance = 0;

    // The rows that would go now.
    static bool isSendable(const BatchRow& row);
    static BatchSummary of(const QList<BatchRow>& rows, double creditBalance);

    bool creditCovers() const;
    // "共 12 行：可提交 10 行，无效 1 行，重复待定 1 行"
    QString countsText() const;
    // "话费面值 1,000.00元 · 流量 3G · 成本 987.50元 · 信用点余额 1,500.00元"
    QString moneyText() const;
};
