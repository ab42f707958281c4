#include "recharge/core/RechargeState.h"

#include "recharge/core/RechargeKinds.h"

bool& RechargeState::priceKnown(int page)
{
    switch (page) {
    case RechargeKinds::MobilePage:
        return mobilePriceKnown;
    case RechargeKinds::DataPage:
        return dataPriceKnown;
    case RechargeKinds::TencentPage:
        return tencentPriceKnown;
    case RechargeKinds::FuelPage:
        return fuelPriceKnown;
    default:
        return landlinePriceKnown;
    }
}

bool RechargeState::priceKnown(int page) const
{
    return const_cast<RechargeState*>(this)->priceKnown(page);
}
