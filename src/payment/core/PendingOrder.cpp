#include "payment/core/PendingOrder.h"

#include "protocol/Amount.h"

QString PendingOrder::priceText() const
{
    return Amount::plain(price);
}
