#pragma once

#include "payment/core/PendingOrder.h"

#include <QDateTime>

// A recharge order the service accepted, as the client knows it: what was sent (kind,
// number, face value, price, line type) and when, on the client's clock, the request went
// out and the acceptance came back. The reply carries no order number, so this is what
// tells the order apart in the account's records later.
struct PlacedOrder
{
    PendingOrder order;
    QDateTime sentAt;
    QDateTime acceptedAt;
};
