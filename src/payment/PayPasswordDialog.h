#pragma once

#include "payment/core/PendingOrder.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AppContext;
struct ServiceOutcome;
class KitButton;
class KitLabel;
class OrderSource;
class Shell;
class QLineEdit;

// The confirmation every paid business goes through (410 × 164, "支付密码"): the amount to
// pay, the pay password and "支付". Non-modal, owned by the main window, destroyed when
// closed. At most one is open: asking for it again recaptures the order of the open one,
// unless that order is out. An order that is out owns its dialog until its reply has been
// handled: the dialog is not recaptured and every button that asks for it waits.
class PayPasswordDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize DialogSize{410, 164};
    static QString skinFileName() { return QStringLiteral("58PIC58PICZ58PICkP3_1024.jpg"); }

    // Opens the dialog (or takes the open one of this shell), captures the pending order
    // from its source and brings the dialog to the front. An open dialog whose order is out
    // is only brought to the front.
    static PayPasswordDialog* open(AppContext& context, Shell& shell, OrderSource& source);
    // The open dialog, if any.
    static PayPasswordDialog* current();
    // A view that asks for the dialog, built while an order is out: its buttons wait for the
    // order like those of the views built before.
    static void waitForOrderOut(const QList<QWidget*>& orderButtons);

    const PendingOrder& order() const { return m_order; }
    // An order (or a paid query) of this dialog is out.
    bool isRequestOut() const { return m_requestOut; }
    QLineEdit* payPasswordEdit() const { return m_password; }
    // Whether the skin picture could be read when the dialog (last) opened.
    bool hasSkin() const { return !m_skin.isNull(); }
    const QPixmap& skin() const { return m_skin; }

    // The handler of "支付".
    QCoro::Task<> submit();

    // The answers every order's reply shares, each box naming the order (`which`): one under
    // an ended login (nothing), a lost answer, a refused frame. True when it was one.
    static bool settleShared(QWidget* owner, const ServiceOutcome& outcome, const QString& which);
    // "支付密码错误,请重新输入" naming the order; the password is typed again in the dialog
    // when it is still open.
    static void wrongPayPassword(QWidget* owner, PayPasswordDialog* open, const QString& which);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PayPasswordDialog(AppContext& context, Shell& shell);
    // Reads the skin and captures the order from its source.
    void capture(OrderSource& source);
    // The buttons of every view that asks for the dialog.
    QList<QWidget*> orderButtons() const;

    AppContext& m_context;
    Shell& m_shell;
    OrderSource* m_source = nullptr;
    PendingOrder m_order;
    QPixmap m_skin;
    KitLabel* m_amount = nullptr;
    QLineEdit* m_password = nullptr;
    KitButton* m_pay = nullptr;
    bool m_requestOut = false;
};
