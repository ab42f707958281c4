#pragma once

#include "recharge/MobileNumberPage.h"

// Page 2, mobile data: the number, nine data size tiles, the price line and the submit
// button. The price lookup sends the carrier the number lookup found, not the number.
class DataPage : public MobileNumberPage
{
    Q_OBJECT
public:
    DataPage(RechargeView& view, QWidget* parent = nullptr);

    QString captureOrder(PendingOrder& order) const override;
};
