#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class KitButton;
class KitLabel;
class KitLink;
class QCheckBox;
class QLineEdit;

// Opens 个人专业版 for a 个人普通版 account, paid from the cash balance, optionally 300
// yuan less with a verified cash voucher. Its state lives in its controls: the voucher is
// verified while the voucher box is checked and "使用" stays disabled after a check.
class OpenServiceView : public ViewBase
{
    Q_OBJECT
public:
    OpenServiceView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    static QString voucherPlaceholder() { return QStringLiteral("请输入抵用卷密码"); }
    // The open button's caption for a price: "990元   开通".
    static QString openCaption(double price);

    void toggleVoucher();
    QCoro::Task<> verifyVoucher();
    void toggleAgreement();
    QCoro::Task<> open();
    void showAgreement();

    // What the view shows of the account; the shell connects these to the account state.
    void fillFigures();
    void switchLoggedIn(bool loggedOut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool voucherFieldEmpty() const;
    void setVoucherColour(const QColor& colour);

    QLineEdit* m_account = nullptr;
    KitLabel* m_price = nullptr;
    KitLabel* m_balance = nullptr;
    QCheckBox* m_voucherBox = nullptr;
    QWidget* m_voucherFrame = nullptr;
    QLineEdit* m_voucher = nullptr;
    KitButton* m_use = nullptr;
    // The service accepted the code in the field ("成功" to its check).
    bool m_voucherAccepted = false;
    QCheckBox* m_agreement = nullptr;
    KitLink* m_agreementLink = nullptr;
    KitButton* m_open = nullptr;
};
