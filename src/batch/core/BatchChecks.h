#pragma once

#include "batch/core/BatchRow.h"
#include "payment/core/PendingOrder.h"

#include <QList>
#include <QString>

// What a batch checks before anything is sent, and how a checked row becomes an order.
//
// A batch carries the kinds whose order its columns decide in full: mobile credit
// ("话费充值": number and face value) and mobile data ("流量充值": number and size; the
// carrier the order names comes from the number's range, MobileCarrier). The other kinds need
// more than a row holds (a fuel card its holder's phone, a landline its carrier and line
// type, a Tencent product its code), so such a row is invalid and says why.
class BatchChecks
{
public:
    // Checks every row that has not been sent (Pending or Invalid): the kind, the number's form
    // for its kind, the face value in that kind's list (written the way the service takes it:
    // "100元" becomes "100", "1G" "1"). A row failing one is Invalid with its reason, one that
    // passes Pending. Among the valid rows, one with the same kind, number and face value as an
    // earlier one is flagged duplicate; the user decides whether it goes.
    static void check(QList<BatchRow>& rows);

    // The business kind a kind column names: "话费" (or empty) is "话费充值", "流量" is
    // "流量充值", "腾讯"/"Q币" "腾讯充值", "加油卡"/"油卡" "油卡充值", "固话"/"宽带"
    // "固话充值"; the text itself for anything else (the check then refuses it).
    static QString businessKindOf(const QString& text);
    // The face value as the service takes it for the kind, or empty when it is not in the
    // kind's list.
    static QString faceValueOf(const QString& kind, const QString& text);
    // The reason the row cannot be sent, or empty when it can.
    static QString problemOf(const BatchRow& row);
    // The carrier a data order names; empty for the other kinds.
    static QString carrierOf(const BatchRow& row);
    // The order of a checked row, as the pay-password dialog would send it.
    static PendingOrder orderOf(const BatchRow& row);
    // "话费", "流量": the price lookup keyword of the row's kind.
    static QString priceLookupKind(const BatchRow& row);
};
