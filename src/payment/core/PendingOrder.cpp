/*
 * Formats a pending order's price with Amount::plain and builds its summary line, naming a query's
 * last input or otherwise the order's target.
 */
#include "payment/core/PendingOrder.h"

#include "protocol/Amount.h"

QString PendingOrder::priceText() const
{
    return Amount::plain(price);
}

QString PendingOrder::summary() const
{
    const QString number = queryFields.isEmpty() ? target : queryFields.constLast();
    return QStringLiteral("订单：%1 %2，支付金额 %3元").arg(kind, number, priceText());
}
