#pragma once

#include <QDateTime>
#include <QStringList>

struct PendingOrder;

// Whether a row of the recharge records ("缴费充值记录") lists a given recharge order of this
// client: the record names what was sent (type, number, face value, price) and was submitted
// in the span the order was out.
class RechargeRecordMatch
{
public:
    // The columns of a recharge row (RecordKinds' layout of "缴费充值记录").
    enum Column
    {
        OrderNumber,
        Type,
        Target,
        FaceValue,
        Price,
        State,
        Submitted,
        Feedback,
        ColumnCount
    };

    // The record types an order of this kind is listed under (RechargeKind::recordTypes:
    // "话费充值" is "手机充值"; a landline order is "固话充值" or, for broadband, "宽带充值").
    static QStringList recordTypes(const QString& kind);
    // Two orders no record could tell apart: same kind, number, face value, price and, where
    // the kind tells them apart by it, line type (RechargeKind::detail2TellsApart).
    static bool sameOrder(const PendingOrder& a, const PendingOrder& b);
    // The row lists the order and was submitted within [from, to]; a submission time that
    // cannot be read does not rule the row out.
    static bool matches(const PendingOrder& order, const QStringList& row, const QDateTime& from,
                        const QDateTime& to);
};
