#pragma once

#include <QString>

// The choices of the recharge view, one record for all five pages. Every text that is
// sent to the service travels exactly as it is held here.
struct RechargeState
{
    QString mobileFaceValue = QStringLiteral("100");
    bool mobileNumberValid = false;
    bool mobilePriceKnown = false;

    QString dataSize = QStringLiteral("100");
    bool dataNumberValid = false;
    QString dataCarrier;
    bool dataPriceKnown = false;

    QString tencentProductCode;
    QString tencentCount;
    bool tencentPriceKnown = false;

    QString fuelAmount = QStringLiteral("500");
    QString fuelCompany = QStringLiteral("中国石油");
    bool fuelPriceKnown = false;

    QString landlineFaceValue = QStringLiteral("100");
    QString landlineCarrier = QStringLiteral("电信");
    QString landlineType = QStringLiteral("固话");
    bool landlinePriceKnown = false;

    // The price-known flag of page 1 to 5 (RechargeKinds::Page).
    bool& priceKnown(int page);
    bool priceKnown(int page) const;
};
