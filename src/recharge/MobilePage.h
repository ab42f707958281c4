#pragma once

#include "recharge/MobileNumberPage.h"

class QComboBox;

// Page 1, mobile credit: the number, eight face value tiles, the small-value list, the
// price line and the submit button.
class MobilePage : public MobileNumberPage
{
    Q_OBJECT
public:
    MobilePage(RechargeView& view, QWidget* parent = nullptr);

    QComboBox* smallValueList() const { return m_smallValues; }

private:
    QComboBox* m_smallValues = nullptr;
};
