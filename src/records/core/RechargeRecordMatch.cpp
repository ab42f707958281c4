/*
 * Decides whether two pending orders, or an order and a recharge-records row, are the same
 * recharge by comparing record type, number, face value and a price within half a cent.
 */
#include "records/core/RechargeRecordMatch.h"

#include "payment/core/PendingOrder.h"
#include "protocol/Amount.h"
#include "recharge/core/RechargeKinds.h"

#include <cmath>

namespace {

// Prices are written with two decimals in the records and as "%.13g" in the order.
bool sameOrderPrice(double a, double b)
{
    // Half a cent of tolerance: 12.5 in the order and "12.50" in the records match, while 12.50
    // and 12.51 differ by 0.01 and do not.
    return std::abs(a - b) < 0.005;
}

} // namespace

QStringList RechargeRecordMatch::recordTypes(const QString& kind)
{
    const RechargeKind* row = RechargeKinds::ofBusiness(kind);
    // An unknown kind is its own only record type.
    return row ? row->recordTypes : QStringList{kind};
}

bool RechargeRecordMatch::sameOrder(const PendingOrder& a, const PendingOrder& b)
{
    const RechargeKind* row = RechargeKinds::ofBusiness(a.kind);
    // detail2 counts only when the kind is known and its detail2TellsApart is set; an unknown kind
    // is compared without it.
    return a.kind == b.kind && a.target == b.target && a.denomination == b.denomination &&
           sameOrderPrice(a.price, b.price) &&
           (!row || !row->detail2TellsApart || a.detail2 == b.detail2);
}

bool RechargeRecordMatch::matches(const PendingOrder& order, const QStringList& row,
                                  const QDateTime& from, const QDateTime& to)
{
    if (row.size() < ColumnCount || !recordTypes(order.kind).contains(row.at(Type)) ||
        row.at(Target) != order.target || row.at(FaceValue) != order.denomination ||
        !sameOrderPrice(Amount::readDecimal(row.at(Price)), order.price))
        return false;
    const QDateTime submitted =
        QDateTime::fromString(row.at(Submitted), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return !submitted.isValid() || (submitted >= from && submitted <= to);
}
