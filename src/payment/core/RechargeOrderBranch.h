#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class PayPasswordDialog;

// The part of the pay-password dialog that belongs to the recharge orders: the view that
// captured the order places it, as a paid query's view sends its query (PaidQueryBranch).
// The pay step itself knows no recharge kind.
class RechargeOrderBranch
{
public:
    virtual ~RechargeOrderBranch() = default;

    // "支付" was pressed for the dialog's recharge order, with a pay password that is neither
    // empty nor the placeholder. Places the order, applies an acceptance to the account even
    // when the dialog has closed meanwhile (not once its login has ended), shows the
    // outcome and closes the dialog when the order was accepted. The dialog keeps "支付"
    // disabled until this has finished.
    virtual QCoro::Task<> placeOrder(PayPasswordDialog& dialog, QString payPassword) = 0;
};
