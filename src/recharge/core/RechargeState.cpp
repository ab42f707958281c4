#include "recharge/core/RechargeState.h"

bool& RechargeState::priceKnown(int page)
{
    return pricesKnown[page >= 1 && page <= RechargeKinds::PageCount ? page : 0];
}

bool RechargeState::priceKnown(int page) const
{
    return const_cast<RechargeState*>(this)->priceKnown(page);
}
