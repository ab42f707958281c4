#pragma once

#include <QList>
#include <QtGlobal>

class PaidQueryBranch;
class RechargeOrderBranch;
class QWidget;
struct PendingOrder;

// The view a pay-password dialog is opened for. It captures the order when the dialog
// opens and sends it: a paid query through its query branch, a recharge order through its
// recharge branch.
class OrderSource
{
public:
    virtual ~OrderSource() = default;

    // Sets the order's kind and what is sent with it, as the view shows them now.
    virtual void captureOrder(PendingOrder& order) = 0;
    // The buttons that ask for the dialog; they wait while any order is out.
    virtual QList<QWidget*> orderButtons() const = 0;
    // The query side of the dialog, for views whose orders are paid queries.
    virtual PaidQueryBranch* queryBranch() { return nullptr; }
    // The order side of the dialog, for views whose orders are recharge orders.
    virtual RechargeOrderBranch* rechargeBranch() { return nullptr; }
};
