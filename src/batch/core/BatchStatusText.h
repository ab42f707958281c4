#pragma once

#include "batch/core/BatchRow.h"
#include "batch/core/BatchRunner.h"

#include <QList>
#include <QString>

// The lines under the batch page's table once a batch is in the journal: where its rows
// stand, what the run is doing and how far it has come.
class BatchStatusText
{
public:
    // "共 3 行：待提交 1，成功 2".
    static QString counts(const QList<BatchRow>& rows);
    // What the service has accepted so far (成功 and 处理中 rows) beside the credit balance.
    static QString money(const QList<BatchRow>& rows, double creditBalance);
    // What the run is doing; a stopped run says why.
    static QString runLine(BatchRunner::State state, const QString& stopReason);
    // Under the progress bar: the time left, "已暂停", or what is left to wait for once every
    // row has been sent. secondsLeft < 0: not known yet.
    static QString progressLine(const QList<BatchRow>& rows, BatchRunner::State state, int settled,
                                int total, qint64 secondsLeft);
};
