#pragma once

#include <QString>

// The choices of the recharge view, one record for all five pages. Every text that is
// sent to the service travels exactly as it is held here.
struct RechargeState
{
    QString MobileFaceValue = QStringLiteral("100");
    bool MobileNumberValid = false;
    bool MobilePriceKnown = false;

    QString DataSize = QStringLiteral("100");
    bool DataNumberValid = false;
    QString DataCarrier;
    bool DataPriceKnown = false;

    QString TencentProductCode;
    QString TencentCount;
    bool TencentPriceKnown = false;

    QString FuelAmount = QStringLiteral("500");
    QString FuelCompany = QStringLiteral("中国石油");
    bool FuelPriceKnown = false;

    QString LandlineFaceValue = QStringLiteral("100");
    QString LandlineCarrier = QStringLiteral("电信");
    QString LandlineType = QStringLiteral("固话");
    bool LandlinePriceKnown = false;

    // The price-known flag of page 1 to 5 (RechargeKinds::Page).
    bool& priceKnown(int page);
    bool priceKnown(int page) const;
};
