#pragma once

#include "recharge/RechargePage.h"

class KitLabel;
class QLineEdit;
class QRadioButton;

// Page 4, fuel cards: the card number, the company (中国石油 or 中国石化), five amount tiles
// ("1000元" only for 中国石化), the card holder's phone, the price line, the submit button
// and the notice about activating the card.
class FuelPage : public RechargePage
{
    Q_OBJECT
public:
    explicit FuelPage(RechargeView& view, QWidget* parent = nullptr);

    static QString noticeText();

    QLineEdit* cardEdit() const { return m_card; }
    QLineEdit* phoneEdit() const { return m_phone; }

    QLineEdit* numberEdit() const override { return m_card; }
    // The card and the holder's phone are checked (checkCard).
    bool readyToSubmit() override { return checkCard(); }
    QString captureOrder(PendingOrder& order) const override;
    // The company follows the card number.
    void rechargeAgain(const QString& number, const QString& faceValue, bool broadband) override;

    // The company whose cards begin like this one ("100011…" 中国石化, else 中国石油), as if
    // its radio button were clicked.
    void chooseCompanyOf(const QString& card);
    // The checks of the card number and the holder's phone before an order: false when
    // the order must not go on (the focus then shows the field to correct).
    bool checkCard();

private:
    void choosePetroChina();
    void chooseSinopec();

    QLineEdit* m_card = nullptr;
    QLineEdit* m_phone = nullptr;
    QRadioButton* m_petroChina = nullptr;
    QRadioButton* m_sinopec = nullptr;
    KitLabel* m_notice = nullptr;
};
