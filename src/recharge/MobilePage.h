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

    QString captureOrder(PendingOrder& order) const override;
    void rechargeAgain(const QString& number, const QString& faceValue, bool broadband) override;
    // A tile's value replaces the list's.
    void tileChosen() override;

private:
    // The handler of the small-value list.
    void chooseSmallValue(int index);

    QComboBox* m_smallValues = nullptr;
};
