#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class PayPasswordDialog;
struct PendingOrder;

// The part of the pay-password dialog that belongs to the paid verification queries
// ("身份证查询", "手机号查询", "银行卡查询", "企业工商查询"). The verification view implements
// it; the dialog finds it through MainWindow::verificationView(). Until the view does,
// the dialog captures nothing for a query and sends nothing.
class PaidQueryBranch
{
public:
    virtual ~PaidQueryBranch() = default;

    // The dialog opens while the verification view is shown: set order.Kind to the
    // pending query kind and order.QueryFields to that query's inputs as typed.
    virtual void captureQuery(PendingOrder& order) = 0;
    // "支付" was pressed for a query kind, with a pay password that is neither empty nor
    // the placeholder. Sends the query, shows its outcome, updates the session and closes
    // the dialog when done. The dialog keeps "支付" disabled until this has finished.
    virtual QCoro::Task<> submitQuery(PayPasswordDialog& dialog, QString payPassword) = 0;
};
