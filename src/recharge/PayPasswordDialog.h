#pragma once

#include "recharge/PendingOrder.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AppContext;
class KitButton;
class KitLabel;
class MainWindow;
class QLineEdit;

// The confirmation every paid business goes through (410 × 164, "支付密码"): the amount to
// pay, the pay password and "支付". Non-modal, owned by the main window, destroyed when
// closed. At most one is open: asking for it again recaptures the order of the open one.
class PayPasswordDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize DialogSize{410, 164};
    static QString skinFileName() { return QStringLiteral("58PIC58PICZ58PICkP3_1024.jpg"); }

    // Opens the dialog (or takes the open one), captures the pending order from the view
    // that is shown and brings the dialog to the front.
    static PayPasswordDialog* open(AppContext& context, MainWindow& shell);
    // The open dialog, if any.
    static PayPasswordDialog* current();

    const PendingOrder& order() const { return m_order; }
    QLineEdit* payPasswordEdit() const { return m_password; }
    KitButton* payButton() const { return m_pay; }
    KitLabel* amountLine() const { return m_amount; }
    // Whether the skin picture could be read when the dialog (last) opened.
    bool hasSkin() const { return !m_skin.isNull(); }

    // The handler of "支付".
    QCoro::Task<> Submit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PayPasswordDialog(AppContext& context, MainWindow& shell);
    // Reads the skin and captures the order from the view that is shown.
    void capture();
    QCoro::Task<> submitRecharge(QString payPassword);

    static QPointer<PayPasswordDialog> s_open;

    AppContext& m_context;
    MainWindow& m_shell;
    PendingOrder m_order;
    QPixmap m_skin;
    KitLabel* m_amount = nullptr;
    QLineEdit* m_password = nullptr;
    KitButton* m_pay = nullptr;
};
