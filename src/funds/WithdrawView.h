#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class KitButton;
class KitLabel;
class QLineEdit;

// The withdrawal page of the funds area (705 × 477): the bound card, the amount that can
// be withdrawn, the amount and pay password of a withdrawal and "提 现".
class WithdrawView : public ViewBase
{
    Q_OBJECT
public:
    WithdrawView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // What the view shows of the account (the card block and the amount available); the
    // shell connects these to the account state.
    void fill();
    // The user's own login or refresh: the amount and pay password typed are emptied.
    void resetForm();
    void switchLoggedIn(bool loggedOut);

    // "添加银行卡" / "修改银行卡": opens the card dialog.
    void openCardDialog();
    // "提 现".
    QCoro::Task<> withdraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitLabel* row(const QString& caption, int top, const QString& valueName);

    KitButton* m_cardButton = nullptr;
    KitLabel* m_holder = nullptr;
    KitLabel* m_card = nullptr;
    KitLabel* m_cardInfo = nullptr;
    KitLabel* m_available = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_payPassword = nullptr;
    KitButton* m_withdraw = nullptr;
};
