#pragma once

#include "recharge/core/RechargeKinds.h"

#include <QString>

#include <array>

// The choices of the recharge view, one record for all five pages. Every text that is
// sent to the service travels exactly as it is held here.
struct RechargeState
{
    QString mobileFaceValue = QStringLiteral("100");
    bool mobileNumberValid = false;

    QString dataSize = QStringLiteral("100");
    bool dataNumberValid = false;
    QString dataCarrier;

    QString tencentProductCode;
    QString tencentCount;

    QString fuelAmount = QStringLiteral("500");
    QString fuelCompany = QStringLiteral("中国石油");

    QString landlineFaceValue = QStringLiteral("100");
    QString landlineCarrier = QStringLiteral("电信");
    QString landlineType = QStringLiteral("固话");

    // Whether the service has priced the page's choice, per page 1 to PageCount
    // (RechargeKinds::Page); index 0 stands for no page.
    std::array<bool, RechargeKinds::PageCount + 1> pricesKnown{};

    bool& priceKnown(int page);
    bool priceKnown(int page) const;
};
