#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class PayPasswordDialog;

// The part of the pay-password dialog that belongs to the paid verification queries
// ("身份证查询", "手机号查询", "银行卡查询", "企业工商查询"): the view that captured the query
// sends it.
class PaidQueryBranch
{
public:
    virtual ~PaidQueryBranch() = default;

    // "支付" was pressed for a query kind, with a pay password that is neither empty nor
    // the placeholder. Sends the query, shows its outcome, updates the session and closes
    // the dialog when done. The dialog keeps "支付" disabled until this has finished.
    virtual QCoro::Task<> submitQuery(PayPasswordDialog& dialog, QString payPassword) = 0;
};
