#pragma once

#include "payment/core/OrderSource.h"
#include "payment/core/RechargeOrderBranch.h"
#include "recharge/core/RechargeState.h"
#include "shell/ViewBase.h"
#include "ui/FormDefaults.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <array>

#include <qcoro/qcorotask.h>

class DataPage;
class FaceValueTile;
class FuelPage;
class LandlinePage;
class MobilePage;
class NumberBook;
class PayPasswordDialog;
class QTabWidget;
class RechargePage;
class RechargeStrip;
class TencentPage;
struct PendingOrder;
struct PriceLookupOutcome;

// The recharge view (886 × 477): the navigation strip at the left and, beside it, the five
// pages (mobile credit, mobile data, Tencent products, fuel cards, landline and broadband);
// the strip's sixth entry lays the game recharge view over the pages. On every page the
// user gives the account, chooses a value, the service prices the choice, and the submit
// button opens the pay-password dialog for the order.
class RechargeView : public ViewBase, public OrderSource, public RechargeOrderBranch
{
    Q_OBJECT
public:
    RechargeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    RechargeState& state() { return m_state; }
    const RechargeState& state() const { return m_state; }

    // Page 1 to 5.
    RechargePage* page(int number) const;

    // Navigation entry 1 to 6.
    void selectPage(int number);
    // A tile of page 1, 2, 4 or 5 (also run for the radio buttons of pages 4 and 5).
    void chooseValue(int page, FaceValueTile* tile);
    // An entry of page 1's small-value list.
    void chooseSmallValue(int index);
    // kind: "话费", "流量", "腾讯系列", "加油卡" or "固话".
    QCoro::Task<> lookUpPrice(QString kind);
    // The handler of page 1 to 5's submit button.
    void submitRecharge(int page);

    // The page's choice has changed: answers to its price lookups still outstanding are
    // ignored when they arrive.
    void dropPriceReplies(int page);

    // Set by the submit handlers just before the pay-password dialog opens.
    const QString& pendingRechargeKind() const { return m_pendingRechargeKind; }
    // Copies the order of the pending kind into the pay-password dialog's order: only
    // the fields that kind sends are written.
    void captureOrder(PendingOrder& order) override;
    // The five submit buttons.
    QList<QWidget*> orderButtons() const override;

    // The signed-in and signed-out forms; the shell connects this to the account state.
    void switchSignedIn(bool loggedOut);

    // The signed-in account's recent numbers, offered by the number boxes.
    NumberBook& numbers() const { return *m_numbers; }
    // "再充一次" from the records: the page (1 to 5) with the number and the face value
    // filled in and priced as if the user had typed and chosen them; the order is still
    // confirmed with the pay password.
    void rechargeAgain(int page, const QString& number, const QString& faceValue,
                       bool broadband = false);
    RechargeOrderBranch* rechargeBranch() override { return this; }
    // Places the dialog's order ("chongzhijiekou.php") and shows its outcome.
    QCoro::Task<> placeOrder(PayPasswordDialog& dialog, QString payPassword) override;
    // An accepted order's number enters the recent numbers.
    void orderAccepted(const PendingOrder& order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeFocusOffEdits();
    void storeValue(int page, const QString& value);
    void priceChoice(int page);
    void applyPriceReply(int page, const PriceLookupOutcome& outcome);

    RechargeState m_state;
    // The choices as the view was built: what a signed-out form goes back to.
    RechargeState m_stateAtStart;
    RechargeStrip* m_strip = nullptr;
    QTabWidget* m_pages = nullptr;
    MobilePage* m_mobile = nullptr;
    DataPage* m_data = nullptr;
    TencentPage* m_tencent = nullptr;
    FuelPage* m_fuel = nullptr;
    LandlinePage* m_landline = nullptr;
    QString m_pendingRechargeKind;
    QString m_landlineNumberAtSubmission;
    // Per page (index 0: none): the page's widget.
    std::array<RechargePage*, RechargeKinds::PageCount + 1> m_pageOf{};
    // Per page: the number of the latest price lookup or change of choice.
    std::array<quint64, RechargeKinds::PageCount + 1> m_priceTickets{};
    // The inputs as built, put back at sign-out.
    FormDefaults m_defaults;
    NumberBook* m_numbers = nullptr;
    // The line a page showed for a number when its order was captured (kind, number).
    QHash<QPair<QString, QString>, QString> m_linesAtCapture;
};
