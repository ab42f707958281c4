#pragma once

#include "payment/core/OrderSource.h"
#include "payment/core/RechargeOrderBranch.h"
#include "recharge/core/RechargeState.h"
#include "shell/ViewBase.h"
#include "ui/FormDefaults.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

class FaceValueTile;
class NumberBook;
class PayPasswordDialog;
class QTabWidget;
class RechargePage;
class RechargeStrip;
struct PendingOrder;
struct PriceLookupOutcome;

// The recharge view (886 × 477): the navigation strip at the left and, beside it, one page
// per recharge kind (RechargeKinds::all(): mobile credit, mobile data, Tencent products, fuel
// cards, landline and broadband); the strip's entries after them lay the game and the batch
// recharge views over the pages. On every page the user gives the account, chooses a value,
// the service prices the choice, and the submit button opens the pay-password dialog for the
// order. What differs from page to page is the page's own (RechargePage).
class RechargeView : public ViewBase, public OrderSource, public RechargeOrderBranch
{
    Q_OBJECT
public:
    RechargeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    RechargeState& state() { return m_state; }
    const RechargeState& state() const { return m_state; }

    // Page 1 to RechargeKinds::pageCount().
    RechargePage* page(int number) const;

    // Navigation entry 1 to RechargeStrip::entryCount().
    void selectPage(int number);
    // The batch page's entry, chosen.
    void showBatchPage();
    // A tile of a page (also run for the radio buttons of the fuel and landline pages).
    void chooseValue(int page, FaceValueTile* tile);
    // Keeps the value the page's tiles choose (the row's chosenValue), even while logged out.
    void storeValue(int page, const QString& value);
    // The page's choice has changed: the focus leaves the edit fields and the choice is
    // priced.
    void priceChoice(int page);
    // Asks the service for the price of the page's choice, once the page is ready for it.
    QCoro::Task<> lookUpPrice(int page);
    // The handler of a page's submit button.
    void submitRecharge(int page);

    // The page's choice has changed: answers to its price lookups still outstanding are
    // ignored when they arrive.
    void dropPriceReplies(int page);

    // Set by the submit handlers just before the pay-password dialog opens.
    const QString& pendingRechargeKind() const { return m_pendingRechargeKind; }
    // Copies the order of the pending kind into the pay-password dialog's order: only
    // the fields that kind sends are written.
    void captureOrder(PendingOrder& order) override;
    // The pages' submit buttons.
    QList<QWidget*> orderButtons() const override;

    // The logged-in and logged-out forms; the shell connects this to the account state.
    void switchLoggedIn(bool loggedOut);

    // The logged-in account's recent numbers, offered by the number boxes.
    NumberBook& numbers() const { return *m_numbers; }
    // "再充一次" from the records: the page with the number and the face value
    // filled in and priced as if the user had typed and chosen them; the order is still
    // confirmed with the pay password.
    void rechargeAgain(int page, const QString& number, const QString& faceValue,
                       bool broadband = false);
    RechargeOrderBranch* rechargeBranch() override { return this; }
    // Places the dialog's order ("chongzhijiekou.php") and shows its outcome.
    QCoro::Task<> placeOrder(PayPasswordDialog& dialog, QString payPassword) override;
    // An accepted order's number enters the recent numbers.
    void orderAccepted(const PendingOrder& order);

Q_SIGNALS:
    // The batch page's entry was chosen (shown) or another one (not): the batch view, a
    // feature of its own, is laid over the pages or taken away.
    void batchPageShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeFocusOffEdits();
    void applyPriceReply(int page, const PriceLookupOutcome& outcome);

    RechargeState m_state;
    // The choices as the view was built: what a logged-out form goes back to.
    RechargeState m_stateAtStart;
    RechargeStrip* m_strip = nullptr;
    QTabWidget* m_pages = nullptr;
    QString m_pendingRechargeKind;
    // Per page (index 0: none): the page's widget.
    QList<RechargePage*> m_pageOf;
    // Per page: the number of the latest price lookup or change of choice.
    QList<quint64> m_priceTickets;
    // The inputs as built, put back at logout.
    FormDefaults m_defaults;
    NumberBook* m_numbers = nullptr;
    // The line a page showed for a number when its order was captured (kind, number).
    QHash<QPair<QString, QString>, QString> m_linesAtCapture;
};
