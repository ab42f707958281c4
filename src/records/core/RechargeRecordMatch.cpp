#include "records/core/RechargeRecordMatch.h"

#include "payment/core/PendingOrder.h"
#include "protocol/Amount.h"

#include <cmath>

namespace {

// Prices are written with two decimals in the records and as "%.13g" in the order.
bool sameOrderPrice(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

QStringList RechargeRecordMatch::recordTypes(const QString& kind)
{
    if (kind == QStringLiteral("话费充值"))
        return {QStringLiteral("手机充值")};
    if (kind == QStringLiteral("固话充值"))
        return {QStringLiteral("固话充值"), QStringLiteral("宽带充值")};
    return {kind};
}

bool RechargeRecordMatch::sameOrder(const PendingOrder& a, const PendingOrder& b)
{
    return a.kind == b.kind && a.target == b.target && a.denomination == b.denomination &&
           sameOrderPrice(a.price, b.price) &&
           (a.kind != QStringLiteral("固话充值") || a.detail2 == b.detail2);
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
