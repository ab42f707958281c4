/*
 * Maps a page number to its price-known flag and returns that flag by reference, so callers can
 * both read and set it.
 */
#include "recharge/RechargeState.h"

#include "recharge/RechargeKinds.h"

bool& RechargeState::priceKnown(int page)
{
    switch (page) {
    case RechargeKinds::MobilePage:
        return MobilePriceKnown;
    case RechargeKinds::DataPage:
        return DataPriceKnown;
    case RechargeKinds::TencentPage:
        return TencentPriceKnown;
    case RechargeKinds::FuelPage:
        return FuelPriceKnown;
    // Any other number, including one out of range, gives the landline flag.
    default:
        return LandlinePriceKnown;
    }
}

bool RechargeState::priceKnown(int page) const
{
    // Reuses the writable overload and only reads the result.
    return const_cast<RechargeState*>(this)->priceKnown(page);
}
