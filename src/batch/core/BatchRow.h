#pragma once

#include "payment/core/PendingOrder.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

// Where a row of a batch recharge stands. The journal stores these numbers: never renumber.
enum class BatchRowStatus
{
    Invalid = 0,     // failed the checks before sending; never sent
    Pending = 1,     // "待提交"
    Submitting = 2,  // "提交中": its intent is in the journal and the order may be out
    Processing = 3,  // "处理中": the service accepted the order and has not answered it yet
    Succeeded = 4,   // "成功"
    Failed = 5,      // "失败": the service returned the credit
    Refused = 6,     // "被拒绝": the order was answered with the service's text
    Unconfirmed = 7, // "未确认": sent, no answer came back, not yet found in the records
    Cancelled = 8    // the user cancelled the batch before this row was sent
};

// One row of a batch recharge: what the source file (or the pasted text) asked for, what the
// checks found and, once sent, what became of the order.
struct BatchRow
{
    int line = 0;   // the row's line in its source, from 1, for messages
    QString kind;   // the business kind ("话费充值", "流量充值", ...)
    QString number; // the number recharged
    QString faceValue;
    QString note;

    QString invalidReason;  // why the row is Invalid
    bool duplicate = false; // same kind, number and face value as an earlier row

    double price = 0; // yuan, from the price lookup; 0 while not known
    BatchRowStatus status = BatchRowStatus::Pending;
    QString serviceText; // the service's text for a refused row, the record's feedback
    QString orderNumber; // once the records name the order
    QDateTime sentAt;    // when the order went out, on the client's clock
    QDateTime answeredAt;
};
Q_DECLARE_METATYPE(BatchRow)
