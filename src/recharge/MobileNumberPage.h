#pragma once

#include "recharge/RechargePage.h"

#include <qcoro/qcorotask.h>

class KitLabel;
class QLineEdit;

// A page whose account is a mobile number checked with the mobile-number information
// service (mobile credit and mobile data): the number field and the carrier line under it.
// Every change of the number's text is handled at once; an eleven-byte text is looked up.
class MobileNumberPage : public RechargePage
{
    Q_OBJECT
public:
    static constexpr int NumberTop = 30;

    QLineEdit* numberEdit() const override { return m_number; }
    // What the carrier line shows ("北京 移动运营商", "号码有误" or nothing).
    QString carrierText() const;

    // A number is priced, and ordered, once the carrier lookup has checked it.
    bool readyToPrice() override;
    void priced() override;
    bool readyToSubmit() override;
    void rechargeAgain(const QString& number, const QString& faceValue, bool broadband) override;

protected:
    MobileNumberPage(RechargeView& view, int page, const QString& placeholder, QWidget* parent);

private:
    // Whether the carrier lookup has checked the number (the page's flag in the state).
    bool& numberChecked() const;
    void numberChanged();
    QCoro::Task<> lookUpCarrier();
    // The number no longer counts as checked: flags false, submit button disabled.
    void forgetNumber();

    QLineEdit* m_number = nullptr;
    KitLabel* m_carrierLine = nullptr;
};
