#pragma once

#include "recharge/core/RechargeKinds.h"

#include <QList>
#include <QString>

// The choices of the recharge view, one record for the pages whose choices the kinds' table
// reads (a page may keep its own and give the price lookup's fields itself). Every text that is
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

    // Whether the service has priced the page's choice, per page 1 to
    // RechargeKinds::pageCount(); index 0 stands for no page.
    QList<bool> pricesKnown = QList<bool>(RechargeKinds::pageCount() + 1, false);

    bool& priceKnown(int page);
    bool priceKnown(int page) const;
};
