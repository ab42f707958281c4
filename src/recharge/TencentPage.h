#pragma once

#include "recharge/RechargePage.h"

#include <qcoro/qcorotask.h>

class KitButton;
class KitLabel;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Page 3, Tencent products: the QQ number with its nickname lookup, Q币 by count or a
// product by months (two check boxes acting as one choice), "查询价格", the price line and
// the submit button. The price is asked for only through "查询价格"; any change of the
// choice forgets it.
class TencentPage : public RechargePage
{
    Q_OBJECT
public:
    explicit TencentPage(RechargeView& view, QWidget* parent = nullptr);

    QLineEdit* qqEdit() const { return m_qq; }
    KitButton* queryPriceButton() const { return m_queryPrice; }

    QLineEdit* numberEdit() const override { return m_qq; }
    QString captureOrder(PendingOrder& order) const override;
    // Q币 by the count again, priced at once.
    void rechargeAgain(const QString& number, const QString& faceValue, bool broadband) override;
    // "查询价格" is there for a logged-in account only.
    void switchLoggedIn(bool loggedOut) override;

    // What an order names as its product: "Q币充值" or the chosen product's caption.
    QString orderedProduct() const;

    // Q币 by this count, as if checked and typed (the price is forgotten).
    void chooseQCoins(const QString& count);
    // The handler of "查询价格".
    void queryTencentPrice();
    // The handler of "查询昵称".
    QCoro::Task<> lookUpNickname();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseQCoin(bool qCoin);
    void resetPrice();

    QLineEdit* m_qq = nullptr;
    KitButton* m_nicknameButton = nullptr;
    KitLabel* m_nickname = nullptr;
    QCheckBox* m_qCoinBox = nullptr;
    QLineEdit* m_count = nullptr;
    QCheckBox* m_productBox = nullptr;
    QComboBox* m_products = nullptr;
    QLineEdit* m_months = nullptr;
    KitButton* m_queryPrice = nullptr;
};
