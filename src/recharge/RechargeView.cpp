#include "recharge/RechargeView.h"

#include "batch/core/OrderLedger.h"
#include "payment/PayPasswordDialog.h"
#include "payment/core/PendingOrder.h"
#include "payment/core/PlacedOrder.h"
#include "protocol/Amount.h"
#include "protocol/ServiceClient.h"
#include "recharge/DataPage.h"
#include "recharge/FaceValueTile.h"
#include "recharge/FuelPage.h"
#include "recharge/GameRechargeView.h"
#include "recharge/LandlinePage.h"
#include "recharge/MobilePage.h"
#include "recharge/RecentNumbers.h"
#include "recharge/RechargeStrip.h"
#include "recharge/RechargeStripEntry.h"
#include "recharge/TencentPage.h"
#include "recharge/core/NumberBook.h"
#include "recharge/core/PriceLookupExchange.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeOrderExchange.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/KitButton.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "usercentre/core/AccountLevel.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace {

// A page that is a view of its own, laid over the page area: built when first shown.
template <typename View> void showLaidOver(Shell& shell, bool shown)
{
    if (shown) {
        if (auto* view = shell.view<View>()) {
            view->show();
            view->raise();
        }
    } else if (auto* view = shell.builtView<View>()) {
        view->hide();
    }
}

} // namespace

RechargeView::RechargeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RechargeView"));
    // The view itself takes the keyboard focus when it is taken off the edit fields.
    setFocusPolicy(Qt::ClickFocus);

    m_strip = new RechargeStrip(this);
    m_strip->move(0, 0);
    connect(m_strip, &RechargeStrip::entryClicked, this, &RechargeView::selectPage);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("rechargePages"));
    m_pages->setGeometry(158, 0, 717, 477);
    // The strip chooses the page; the tab headers are not shown.
    m_pages->tabBar()->hide();
    // Its focus would go to the hidden tab bar, where Tab stops dead: the strip picks pages.
    m_pages->setFocusPolicy(Qt::NoFocus);
    m_pages->setStyleSheet(
        QStringLiteral("QTabWidget::pane { border: 0; background: transparent; }"));
    // One page per row of the kinds' table, in its order.
    m_pageOf = {nullptr,
                new MobilePage(*this),
                new DataPage(*this),
                new TencentPage(*this),
                new FuelPage(*this),
                new LandlinePage(*this)};
    Q_ASSERT(m_pageOf.size() == RechargeKinds::pageCount() + 1);
    m_priceTickets.fill(0, m_pageOf.size());
    for (const RechargeKind& kind : RechargeKinds::all()) {
        m_pages->addTab(page(kind.page), kind.tabCaption);
        page(kind.page)->installEventFilter(this);
    }
    m_pages->setCurrentIndex(0);
    PayPasswordDialog::waitForOrderOut(orderButtons());
    m_defaults.capture(this);
    m_stateAtStart = m_state;
    for (const RechargeKind& kind : RechargeKinds::all())
        page(kind.page)->captureStart();

    m_numbers = new NumberBook(this);
    for (const RechargeKind& kind : RechargeKinds::all())
        new RecentNumbers(page(kind.page)->numberEdit(), *m_numbers, kind.numbers);
}

RechargePage* RechargeView::page(int number) const
{
    return number >= 1 && number < m_pageOf.size() ? m_pageOf.at(number) : nullptr;
}

void RechargeView::switchLoggedIn(bool loggedOut)
{
    // Batch recharge is offered to the accounts that may order: no level is refused a
    // recharge order.
    const bool batch = !loggedOut && AccountLevel::isLevel(session().level);
    m_strip->entry(RechargeStrip::batchEntry())->setVisible(batch);
    if (!batch && m_strip->selected() == RechargeStrip::batchEntry())
        selectPage(1);
    // The recent numbers are the account's: none are offered while logged out.
    m_numbers->open(loggedOut ? QString() : session().userName);
    m_linesAtCapture.clear();
    if (loggedOut) {
        // The numbers and choices typed for one account are not offered to the next.
        m_defaults.restore();
        // Prices were quoted for the account's level: the next account asks again, and an
        // answer still on its way is for nobody. The tiles' choices and the price lines go
        // back to how the view was built.
        m_state = m_stateAtStart;
        for (quint64& ticket : m_priceTickets)
            ++ticket;
    }
    // Logged in, the submit buttons follow the price lookups.
    for (const RechargeKind& kind : RechargeKinds::all())
        page(kind.page)->switchLoggedIn(loggedOut);
}

void RechargeView::selectPage(int number)
{
    if (number < 1 || number > RechargeStrip::entryCount())
        return;
    m_strip->select(number);
    // The game and batch pages are views of their own, laid over the page area and built when
    // first shown; the batch page belongs to its own feature, which the window lays over.
    showLaidOver<GameRechargeView>(shell(), number == RechargeStrip::gameEntry());
    Q_EMIT batchPageShown(number == RechargeStrip::batchEntry());
    const bool kindPage = page(number) != nullptr;
    if (kindPage)
        m_pages->setCurrentIndex(number - 1);
    // A laid-over view covers the pages; hidden, their controls are out of Tab's way too.
    m_pages->setVisible(kindPage);
    takeFocusOffEdits();
}

void RechargeView::showBatchPage()
{
    selectPage(RechargeStrip::batchEntry());
}

void RechargeView::takeFocusOffEdits()
{
    QWidget* focused = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focused) && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

bool RechargeView::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the page area itself (or on a caption drawn on it), not on one
    // of its controls, takes the focus off the edit fields.
    auto* source = qobject_cast<RechargePage*>(watched);
    if (source && event->type() == QEvent::MouseButtonRelease) {
        const QWidget* hit =
            source->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (!hit || qobject_cast<const QLabel*>(hit))
            takeFocusOffEdits();
    }
    return ViewBase::eventFilter(watched, event);
}

void RechargeView::dropPriceReplies(int page)
{
    if (page >= 1 && page < m_priceTickets.size())
        ++m_priceTickets[page];
}

void RechargeView::storeValue(int page, const QString& value)
{
    const RechargeKind* kind = RechargeKinds::ofPage(page);
    if (kind && kind->chosenValue)
        m_state.*(kind->chosenValue) = value;
}

void RechargeView::chooseValue(int page, FaceValueTile* tile)
{
    RechargePage* target = this->page(page);
    if (!target || !tile)
        return;
    // The value is kept even while logged out.
    storeValue(page, tile->value());
    dropPriceReplies(page);
    if (!session().loggedIn)
        return;
    target->highlightOnly(tile);
    target->tileChosen();
    priceChoice(page);
}

void RechargeView::priceChoice(int page)
{
    takeFocusOffEdits();
    lookUpPrice(page);
}

QCoro::Task<> RechargeView::lookUpPrice(int page)
{
    // A price is quoted for an account's level: while logged out none is asked for (the
    // carrier lookup of a typed number still runs, and starts this once logged in).
    RechargePage* target = this->page(page);
    if (!target || !session().loggedIn || !target->readyToPrice())
        co_return;
    const QStringList fields = PriceLookupExchange::requestFields(
        session().userName, session().loginPassword, page, target->priceFields());
    const quint64 ticket = ++m_priceTickets[page];
    QPointer<RechargeView> self(this);
    const PriceLookupOutcome outcome =
        co_await PriceLookupExchange::run(*context().client(), fields, page);
    // An answer for a choice the page no longer shows is dropped.
    if (!self || ticket != m_priceTickets[page])
        co_return;
    applyPriceReply(page, outcome);
}

void RechargeView::applyPriceReply(int page, const PriceLookupOutcome& outcome)
{
    using Kind = PriceLookupOutcome::Kind;
    RechargePage* target = this->page(page);
    QWidget* owner = shell().messageOwner();
    auto refuse = [&](const QString& message) {
        target->priceLine()->setText(QStringLiteral("--"));
        m_state.priceKnown(page) = false;
        BusyIndicator::setRuleEnabled(target->submitButton(), false);
        if (!message.isEmpty())
            MessageBox::warn(owner, message);
    };
    if (outcome.stale)
        return;
    if (outcome.kind == Kind::NetworkFailure) {
        // No answer: the price is unknown again.
        m_state.priceKnown(page) = false;
        if (!RechargeKinds::ofPage(page)->lostPriceKeepsSubmit)
            BusyIndicator::setRuleEnabled(target->submitButton(), false);
    }
    if (ServiceNotices::settleShared(owner, outcome))
        return;
    switch (outcome.kind) {
    case Kind::Refused:
    case Kind::NetworkFailure:
        return;
    case Kind::Priced:
        target->priceLine()->setText(outcome.price + QStringLiteral("元"));
        m_state.priceKnown(page) = true;
        BusyIndicator::setRuleEnabled(target->submitButton(), true);
        target->priced();
        return;
    case Kind::Error:
        refuse(RechargeKinds::ofPage(page)->priceRefusal.message + outcome.errorCode);
        return;
    case Kind::NoFaceValue:
    case Kind::NoStock:
        // The kind's own wording (none for a landline: the price line says it).
        refuse(RechargeKinds::ofPage(page)->priceRefusal.message);
        return;
    case Kind::Other:
        return;
    }
}

void RechargeView::submitRecharge(int page)
{
    RechargePage* target = this->page(page);
    if (!target || !session().loggedIn)
        return;
    // The page's own checks come after the price's (they may show a box).
    if (!m_state.priceKnown(page) || !target->readyToSubmit())
        return;

    const double price = Amount::readDecimal(target->priceLine()->text());
    if (Amount::atLeast(session().creditBalance, price)) {
        m_pendingRechargeKind = RechargeKinds::businessKind(page);
        PayPasswordDialog::open(context(), shell(), *this);
        return;
    }
    BusyIndicator busy{target->submitButton()};
    MessageBox::warn(shell().messageOwner(), QStringLiteral("信用点账户余额不足"));
}

QList<QWidget*> RechargeView::orderButtons() const
{
    QList<QWidget*> buttons;
    for (const RechargeKind& kind : RechargeKinds::all())
        buttons.append(page(kind.page)->submitButton());
    return buttons;
}

void RechargeView::captureOrder(PendingOrder& order)
{
    order.kind = m_pendingRechargeKind;
    const int page = RechargeKinds::pageOfBusinessKind(m_pendingRechargeKind);
    RechargePage* source = this->page(page);
    if (!source)
        return;
    order.price = Amount::readDecimal(source->priceLine()->text());
    const QString line = source->captureOrder(order);
    m_linesAtCapture.insert({order.kind, order.target}, line);
}

QCoro::Task<> RechargeView::placeOrder(PayPasswordDialog& dialog, QString payPassword)
{
    QPointer<RechargeView> self(this);
    QPointer<PayPasswordDialog> open(&dialog);
    // The account and the main window outlive the dialog: an order the service accepted
    // is reported and its balances taken even when the dialog was closed meanwhile (but
    // not once its login has ended).
    AccountState& account = this->account();
    QWidget* owner = shell().messageOwner();
    PlacedOrder placed{dialog.order(), QDateTime::currentDateTime(), {}};
    const PendingOrder& order = placed.order;
    const Session& s = session();
    const QStringList fields =
        RechargeOrderExchange::requestFields(s.userName, s.loginPassword, payPassword, order);
    const AccountState::Generation askedUnder = account.generation();
    OrderLedger* ledger = shell().orderLedger();
    // An order of the same look whose answer was lost may have been placed: it is looked for
    // in the records first, and the notice bar says when it may be sent again.
    if (ledger && ledger->isLookingFor(order)) {
        MessageBox::warn(owner, QStringLiteral("上一笔相同订单的结果尚未确认，正在核对充值记录，"
                                               "请稍候再提交") +
                                    QLatin1Char('\n') + order.summary());
        co_return;
    }
    // Its intent is in the account's journal before it goes out.
    const qint64 entry = ledger ? ledger->orderSent(askedUnder, placed) : 0;
    const RechargeOrderOutcome outcome =
        co_await RechargeOrderExchange::run(*context().client(), fields);
    if (outcome.stale)
        co_return;
    // Every box says which order it answers.
    const QString which = QLatin1Char('\n') + order.summary();
    using Kind = RechargeOrderOutcome::Kind;
    if (ledger) {
        PlacedOrder answered = placed;
        answered.acceptedAt = QDateTime::currentDateTime();
        ledger->orderAnswered(entry, outcome.kind, answered);
    }
    if (outcome.kind == Kind::Success) {
        // The balances and the follow-up start at once; the box only tells the user.
        placed.acceptedAt = QDateTime::currentDateTime();
        account.setCreditAfterOrder(askedUnder, outcome.creditBalance, outcome.frozenCredit,
                                    placed);
        if (self && account.isCurrent(askedUnder))
            orderAccepted(order);
        MessageBox::show(owner, QStringLiteral("订单提交成功，等待充值") + which,
                         MessageBox::Confirm, QStringLiteral("成功"), MessageBox::InformationIcon);
        if (open)
            open->close();
        co_return;
    }
    // Every other outcome concerns the open dialog only.
    if (!open)
        co_return;

    if (PayPasswordDialog::settleShared(owner, outcome, which))
        co_return;
    switch (outcome.kind) {
    case Kind::Error:
        MessageBox::warn(owner,
                         RechargeKinds::orderErrorPrefix(order.kind) + outcome.errorCode + which);
        break;
    case Kind::WrongPayPassword:
        PayPasswordDialog::wrongPayPassword(owner, open, which);
        break;
    case Kind::Other:
    case Kind::Success:
        MessageBox::warn(owner, outcome.text + which);
        break;
    case Kind::Refused:
    case Kind::NetworkFailure: // settled above
        break;
    }
}

void RechargeView::orderAccepted(const PendingOrder& order)
{
    // What the page showed of the line when the order was captured: the carrier of a mobile
    // number, the company of a fuel card, the carrier and line type of a landline. A product
    // (detail 1 of a QQ order) is part of the face value's text.
    m_numbers->recordOrder(order.kind, order.target,
                           m_linesAtCapture.take({order.kind, order.target}),
                           NumberBook::faceText(order.kind, order.denomination, order.detail1),
                           PlatformActions::instance().now());
}

void RechargeView::rechargeAgain(int page, const QString& number, const QString& faceValue,
                                 bool broadband)
{
    RechargePage* target = this->page(page);
    if (!target || !session().loggedIn || number.isEmpty())
        return;
    selectPage(page);
    target->rechargeAgain(number, faceValue, broadband);
}
