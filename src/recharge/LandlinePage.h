#pragma once

#include "recharge/RechargePage.h"

class QLineEdit;
class QRadioButton;

// Page 5, landline and broadband: the number (taken as typed), the line type and the
// carrier, six face value tiles, the price line and the submit button. Editing the number
// forgets the price; a tile or a radio button asks for it again.
class LandlinePage : public RechargePage
{
    Q_OBJECT
public:
    explicit LandlinePage(RechargeView& view, QWidget* parent = nullptr);

    QLineEdit* numberEdit() const override { return m_number; }
    // "固话充值" or "宽带充值", as if its radio button were clicked.
    void chooseLineType(bool broadband);

    // A number must have been typed.
    bool readyToPrice() override;
    // The order names the number as it was when the submit button was pressed.
    bool readyToSubmit() override;
    QString captureOrder(PendingOrder& order) const override;
    // The line type as the record says.
    void rechargeAgain(const QString& number, const QString& faceValue, bool broadband) override;

private:
    void chooseOption(QString* field, const QString& value);

    QLineEdit* m_number = nullptr;
    QRadioButton* m_landline = nullptr;
    QRadioButton* m_broadband = nullptr;
    QRadioButton* m_telecom = nullptr;
    QRadioButton* m_unicom = nullptr;
    QString m_numberAtSubmission;
};
