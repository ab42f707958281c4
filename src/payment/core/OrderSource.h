#pragma once

#include <QList>
#include <QtGlobal>

class PaidQueryBranch;
class QWidget;
struct PendingOrder;

// The view a pay-password dialog is opened for. It captures the order when the dialog
// opens; views whose orders are paid queries also send them (their query branch).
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
    // The service accepted this recharge order under the sign-in that is still current.
    virtual void orderAccepted(const PendingOrder& order) { Q_UNUSED(order) }
};
