/*
 * Gives a page's priced flag. Any page outside 1 to the list's last index falls back to slot 0.
 */
#include "recharge/core/RechargeState.h"

bool& RechargeState::priceKnown(int page)
{
    return pricesKnown[page >= 1 && page < pricesKnown.size() ? page : 0];
}

bool RechargeState::priceKnown(int page) const
{
    return pricesKnown.at(page >= 1 && page < pricesKnown.size() ? page : 0);
}
