#include "app/MainWindow.h"

#include "account/AccountHomeView.h"
#include "app/NavigationBar.h"
#include "app/OrderNoticeBar.h"
#include "app/ViewBindings.h"
#include "batch/BatchRechargeView.h"
#include "batch/core/BatchJournal.h"
#include "batch/core/OrderLedger.h"
#include "funds/CreditTransferView.h"
#include "funds/FundsSummaryView.h"
#include "funds/SpendingChartWindow.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "funds/core/CreditReminder.h"
#include "protocol/Amount.h"
#include "recharge/GameRechargeView.h"
#include "recharge/RechargeView.h"
#include "records/RecordsView.h"
#include "records/core/OrderFollowUp.h"
#include "session/LoginView.h"
#include "session/RegisterView.h"
#include "session/core/AppContext.h"
#include "shell/ViewBase.h"
#include "ui/ArtLibrary.h"
#include "ui/PlatformActions.h"
#include "usercentre/ChangePasswordView.h"
#include "usercentre/MembershipActions.h"
#include "usercentre/OpenServiceView.h"
#include "usercentre/PrivilegesView.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/UserCenterPanel.h"
#include "verify/ToolCatalogView.h"
#include "verify/VerificationView.h"

#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <qcoro/qcorotimer.h>

namespace {

enum class Place
{
    None,    // laid over its parent, shown and hidden by its parent
    Content, // the main window's content area
    Panel    // the panel area of the user-centre panel
};

struct ViewRow
{
    const QMetaObject* type;
    ViewBase* (*create)(AppContext&, Shell&);
    // The view's parent: the main window when null, otherwise the view of that type (built
    // first when needed).
    const QMetaObject* parent;
    QPoint at;
    QSize size;
    Place place;
    // The navigation item that shows the view.
    Section section = Section::None;
};

template <typename View>
ViewRow row(const QMetaObject* parent, QPoint at, QSize size, Place place,
            Section section = Section::None)
{
    return {&View::staticMetaObject,
            [](AppContext& context, Shell& shell) -> ViewBase* {
                return new View(context, shell, nullptr);
            },
            parent,
            at,
            size,
            place,
            section};
}

constexpr QSize Full(886, 477);
constexpr QSize Panel(705, 477);

// Every view of the main window. A view is built the first time it is asked for; a new
// view is one row here.
const ViewRow Views[] = {
    row<UserCenterPanel>(nullptr, MainWindow::ContentPlace, QSize(886, 478), Place::Content),
    row<RechargeView>(nullptr, MainWindow::ContentPlace, Full, Place::Content, Section::Recharge),
    row<AccountHomeView>(nullptr, MainWindow::ContentPlace, Full, Place::Content,
                         Section::AccountHome),
    row<VerificationView>(nullptr, MainWindow::ContentPlace, Full, Place::Content,
                          Section::Verification),
    row<RecordsView>(nullptr, MainWindow::ContentPlace, Full, Place::Content, Section::Records),
    row<ToolCatalogView>(nullptr, MainWindow::ContentPlace, Full, Place::Content, Section::Tools),
    row<LoginView>(nullptr, MainWindow::ContentPlace, Full, Place::Content),
    row<RegisterView>(nullptr, MainWindow::ContentPlace, Full, Place::Content),
    row<PrivilegesView>(&UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
                        Place::Panel),
    row<FundsSummaryView>(&UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
                          Place::Panel),
    row<OpenServiceView>(&UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
                         Place::Panel),
    row<UpgradeView>(&UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
                     Place::Panel),
    row<ChangePasswordView>(&UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
                            Place::Panel),
    row<TopUpView>(nullptr, MainWindow::ContentPlace, Full, Place::Content, Section::Funds),
    row<WithdrawView>(&TopUpView::staticMetaObject, MainWindow::PanelPlace, Panel, Place::None),
    row<CreditTransferView>(&TopUpView::staticMetaObject, MainWindow::PanelPlace, Panel,
                            Place::None),
    row<GameRechargeView>(&RechargeView::staticMetaObject, QPoint(158, 0), QSize(717, 477),
                          Place::None),
    row<BatchRechargeView>(&RechargeView::staticMetaObject, QPoint(158, 0), QSize(717, 477),
                           Place::None),
};

const ViewRow* rowOf(const QMetaObject& type)
{
    for (const ViewRow& row : Views) {
        if (row.type == &type)
            return &row;
    }
    return nullptr;
}

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Vardelo"));
    setFixedSize(WindowSize);
    m_navigation = new NavigationBar(this);
    m_navigation->move(0, 0);
    connect(m_navigation, &NavigationBar::itemClicked, this,
            [this](int item) { navigateTo(Section(item)); });
    m_membership = new MembershipActions(m_context, *this, this);
    bindAccountState();
    connectOrderFollowUp();
    connectAccountDialogs();
    connectCreditReminder();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::viewOf(const QMetaObject& type)
{
    if (ViewBase* built = m_built.value(&type))
        return built;
    const ViewRow* row = rowOf(type);
    if (!row)
        return nullptr;
    QWidget* parent = row->parent ? viewOf(*row->parent) : this;
    ViewBase* view = row->create(m_context, *this);
    view->hide();
    view->setParent(parent);
    view->setGeometry(QRect(row->at, row->size));
    if (row->place == Place::Content)
        m_contentPlace.add(view);
    else if (row->place == Place::Panel)
        m_panelPlace.add(view);
    m_built.insert(&type, view);
    connectView(view);
    // A view built now goes through what one built at start went through: its logged-out
    // form, and when an account is logged in, the account's figures and the logged-in form.
    m_bindings.switchForm(view, true);
    if (m_context.session().loggedIn) {
        m_bindings.applyAll(view);
        m_bindings.switchForm(view, false);
    }
    return view;
}

QList<const QMetaObject*> MainWindow::viewTypes()
{
    QList<const QMetaObject*> types;
    for (const ViewRow& row : Views)
        types.append(row.type);
    return types;
}

void MainWindow::buildAllViews()
{
    for (const ViewRow& row : Views)
        viewOf(*row.type);
}

QWidget* MainWindow::builtViewOf(const QMetaObject& type) const
{
    return m_built.value(&type);
}

void MainWindow::bindAccountState()
{
    // The projection of the account onto the views, in the order its effects take place;
    // views not built yet are passed over and catch up when they are built.
    AccountState& account = m_context.account();
    ViewBindings& b = m_bindings;

    // Every change of the figures runs the whole fill, steps 1 to 12 (the avatar and the
    // service contact entry first, as the login left them). The fill draws figures only:
    // it may come from background work and never touches a choice, an input or a tick.
    b.bind(&AccountState::figuresChanged, &UserCenterPanel::fillAvatar);
    b.bind(&AccountState::figuresChanged, &UserCenterPanel::fillServiceContact);
    b.bind(&AccountState::figuresChanged, &FundsSummaryView::fillLevel);
    b.bind(&AccountState::figuresChanged, &FundsSummaryView::fillSignInLine);
    b.bind(&AccountState::figuresChanged, &UserCenterPanel::fillSignInButton);
    b.bind(&AccountState::figuresChanged, &FundsSummaryView::fillFigures);
    b.bind(&AccountState::figuresChanged, &UserCenterPanel::fillName);
    b.bind(&AccountState::figuresChanged, &FundsSummaryView::fillWithdrawalDue);
    b.bind(&AccountState::figuresChanged, &WithdrawView::fill);
    b.bind(&AccountState::figuresChanged, &CreditTransferView::fill);
    b.bind(&AccountState::figuresChanged, &OpenServiceView::fillFigures);
    b.bind(&AccountState::figuresChanged, &UpgradeView::fillLevel);
    b.bind(&AccountState::figuresChanged, &AccountHomeView::fill);
    b.bind(&AccountState::figuresChanged, &PrivilegesView::fillFeatures);
    b.bind(&AccountState::figuresChanged, &PrivilegesView::fillTitle);
    // Then the batch page's credit balance.
    b.bind(&AccountState::figuresChanged, &BatchRechargeView::fillFigures);

    // The user's own login and refresh also put the forms the fill used to reset back to
    // their start: the withdrawal inputs, the upgrade choice.
    b.bind(&AccountState::formsReset, &WithdrawView::resetForm);
    b.bind(&AccountState::formsReset, &UpgradeView::resetChoice);

    // A sign-in mode change redraws only the sign-in line and its button (step 2).
    b.bind(&AccountState::signInLineChanged, &FundsSummaryView::fillSignInLine);
    b.bind(&AccountState::signInLineChanged, &UserCenterPanel::fillSignInButton);
    b.bind(&AccountState::signInStatisticsChanged, &AccountHomeView::showStatistics);
    b.bind(&AccountState::avatarChanged, &UserCenterPanel::fillAvatar);
    b.bind(&AccountState::avatarChanged, &AccountHomeView::fillAvatar);
    b.bind(&AccountState::moodChanged, &AccountHomeView::fillMood);

    // The logged-in and logged-out forms, in this order; the panel (name, avatar, menu)
    // follows the same switch.
    b.bindForm(&VerificationView::switchLoggedIn);
    b.bindForm(&RecordsView::switchLoggedIn);
    b.bindForm(&RechargeView::switchLoggedIn);
    b.bindForm(&BatchRechargeView::switchLoggedIn);
    b.bindForm(&AccountHomeView::switchLoggedIn);
    b.bindForm(&TopUpView::switchLoggedIn);
    b.bindForm(&WithdrawView::switchLoggedIn);
    b.bindForm(&CreditTransferView::switchLoggedIn);
    b.bindForm(&ChangePasswordView::switchLoggedIn);
    b.bindForm(&OpenServiceView::switchLoggedIn);
    b.bindForm(&PrivilegesView::switchLoggedIn);
    b.bindForm(&UpgradeView::switchLoggedIn);
    b.bindForm(&UserCenterPanel::switchLoggedIn);

    b.connectTo(account, this, [this](const QMetaObject& type) { return builtViewOf(type); });

    // Login: after the fill, the logged-in form of every view. Logout and a forced
    // re-login: the login view with the focus on its default button, then the logged-out
    // form of every view, which clears what belonged to the account.
    // A batch recharge left unfinished opens again (its page is built for it) and is offered.
    connect(&account, &AccountState::loggedIn, this, [this] {
        m_bindings.switchForms(false);
        if (BatchJournal::unfinishedBatch(m_context.session().userName))
            view<BatchRechargeView>();
    });
    connect(&account, &AccountState::loggedOut, this, [this] {
        showLoginView();
        view<LoginView>()->defaultButton()->setFocus();
        m_bindings.switchForms(true);
    });
}

void MainWindow::connectOrderFollowUp()
{
    // An accepted recharge order is followed until the service answers it; each answer is
    // a notice in the window (and on the desktop, where it has a tray), and the balances
    // are refreshed once per reply that answered any.
    AccountState& account = m_context.account();
    m_followUp = new OrderFollowUp(account, *m_context.client(), this);
    m_notice = new OrderNoticeBar(this);
    connect(&account, &AccountState::rechargeOrderPlaced, m_followUp,
            [this](const PlacedOrder& order) {
                m_followUp->orderAccepted(m_context.account().generation(), order);
            });
    connect(m_followUp, &OrderFollowUp::orderSettled, this, [this](const SettledOrder& order) {
        m_notice->addNotice(order.noticeTitle(), order.details(), order.succeeded, NoticeBand);
        PlatformActions::instance().showDesktopNotice(order.noticeTitle(), order.noticeText());
    });
    connect(m_followUp, &OrderFollowUp::ordersSettled, this, [this] { refreshInBackground(); });
    // A single order whose answer was lost is looked for in the records; what was found is
    // a notice like an answer (the order's own box said the network failed).
    m_ledger = new OrderLedger(account, *m_context.client(), *m_followUp, this);
    connect(m_ledger, &OrderLedger::lostOrderFound, this,
            [this](const QString& outcome, const QString& details, bool placed) {
                m_notice->addNotice(outcome, details, placed, NoticeBand);
                PlatformActions::instance().showDesktopNotice(
                    outcome, outcome + QStringLiteral("：") + details);
            });
    // A reply older than the figures shown was left out: the service's figures, once.
    connect(&account, &AccountState::repliesCrossed, this, [this] { refreshInBackground(); });
    // The notices belong to the account.
    connect(&account, &AccountState::loggedOut, m_notice, &OrderNoticeBar::clear);
    connect(m_notice, &OrderNoticeBar::roomChanged, this, &MainWindow::makeRoomForNotice);
}

void MainWindow::makeRoomForNotice()
{
    // Below the views, so that none built before or after the notice covers it or is
    // covered; the window is as tall as the bar needs and back to its size without it.
    constexpr int margin = 6;
    const int foot = m_notice->isVisibleTo(this) ? m_notice->geometry().bottom() + 1 + margin : 0;
    setFixedSize(WindowSize.width(), std::max(WindowSize.height(), foot));
}

void MainWindow::connectAccountDialogs()
{
    // A file chooser or an input box (the records export, the avatar, the mood) is the
    // account's as much as its windows are; its handler then finds the account gone and
    // does nothing with what was chosen.
    connect(&m_context.account(), &AccountState::loggedOut, this, [this] {
        const QList<QDialog*> dialogs = findChildren<QDialog*>();
        for (QDialog* dialog : dialogs) {
            if (qobject_cast<QFileDialog*>(dialog) || qobject_cast<QInputDialog*>(dialog))
                dialog->reject();
        }
    });
}

QCoro::Task<> MainWindow::refreshInBackground()
{
    AccountState& account = m_context.account();
    const quint64 logIn = account.loginGeneration();
    const QList<std::chrono::milliseconds> waits = m_followUp->pace().steps;
    QPointer<MainWindow> self(this);
    for (qsizetype attempt = 0;; ++attempt) {
        const bool done =
            co_await view<UserCenterPanel>()->refresh(AccountState::RefreshCause::Background);
        if (done || !self || attempt >= waits.size())
            co_return;
        co_await QCoro::sleepFor(waits.at(attempt));
        if (!self || account.loginGeneration() != logIn || !account.isLoggedIn())
            co_return;
    }
}

void MainWindow::connectCreditReminder()
{
    // A figures update that takes the available credit below the user's threshold is said
    // once in the notice bar, never in a box; the next notice waits until it has been back
    // at or above the threshold.
    AccountState& account = m_context.account();
    m_reminder = new CreditReminder(this);
    connect(&account, &AccountState::figuresChanged, m_reminder, [this] {
        const Session& s = m_context.session();
        if (s.loggedIn)
            m_reminder->observe(s.creditBalance);
    });
    connect(&account, &AccountState::loggedOut, m_reminder, &CreditReminder::reset);
    connect(m_reminder, &CreditReminder::fellBelow, this, [this](double credit, double threshold) {
        m_notice->addNotice(QStringLiteral("信用点余额提醒"),
                            QStringLiteral("可用信用点 %1，已低于您设的 %2")
                                .arg(Amount::money(credit), Amount::money(threshold)),
                            false, NoticeBand);
    });
}

void MainWindow::connectView(ViewBase* built)
{
    // The effects one view has on another, where the two are coupled by design; each is
    // connected when the view that raises it is built.
    if (auto* login = qobject_cast<LoginView*>(built)) {
        connect(login, &LoginView::registerRequested, this,
                [this] { showView(view<RegisterView>()); });
    } else if (auto* registration = qobject_cast<RegisterView*>(built)) {
        connect(registration, &RegisterView::loginRequested, this,
                [this] { showView(view<LoginView>()); });
        connect(registration, &RegisterView::registered, this, [this](const QString& account) {
            // An account logged in while the registration was out keeps its window; the
            // new name waits in the login view.
            if (!m_context.account().isLoggedIn())
                showView(view<LoginView>());
            view<LoginView>()->takeRegisteredName(account);
        });
    } else if (auto* panel = qobject_cast<UserCenterPanel*>(built)) {
        connect(panel, &UserCenterPanel::changeAvatarRequested, this,
                [this] { view<AccountHomeView>()->changeAvatar(); });
        // The sign-in claim, the tasks dialog and the service card.
        connect(panel, &UserCenterPanel::signInRequested, m_membership,
                [membership = m_membership] { membership->claimSignIn(); });
        connect(panel, &UserCenterPanel::tasksRequested, m_membership,
                &MembershipActions::openTasks);
        connect(panel, &UserCenterPanel::serviceContactRequested, m_membership,
                &MembershipActions::openServiceContact);
    } else if (auto* summary = qobject_cast<FundsSummaryView*>(built)) {
        connect(summary, &FundsSummaryView::upgradeRequested, this,
                [this] { view<UserCenterPanel>()->openOrUpgrade(); });
        connect(summary, &FundsSummaryView::fundsPageRequested, this, &MainWindow::showFundsPage);
        connect(summary, &FundsSummaryView::autoSignInRequested, m_membership,
                &MembershipActions::openAutoSignIn);
    } else if (auto* home = qobject_cast<AccountHomeView*>(built)) {
        connect(home, &AccountHomeView::autoSignInRequested, m_membership,
                &MembershipActions::openAutoSignIn);
        connect(home, &AccountHomeView::spendingChartRequested, this,
                [this] { SpendingChartWindow::open(m_context, *this); });
    } else if (auto* recharge = qobject_cast<RechargeView*>(built)) {
        // The batch page's entry lays the batch view over the recharge pages (built when
        // first shown); another entry takes it away.
        connect(recharge, &RechargeView::batchPageShown, this, [this](bool shown) {
            if (shown) {
                auto* batch = view<BatchRechargeView>();
                batch->show();
                batch->raise();
            } else if (auto* batch = builtView<BatchRechargeView>()) {
                batch->hide();
            }
        });
    } else if (auto* batch = qobject_cast<BatchRechargeView*>(built)) {
        connect(batch, &BatchRechargeView::ordersAnswered, this, [this] { refreshInBackground(); });
        // An unfinished batch the user wants to see: its entry in the recharge view.
        connect(batch, &BatchRechargeView::openRequested, this, [this] {
            navigateTo(Section::Recharge);
            view<RechargeView>()->showBatchPage();
        });
    } else if (auto* records = qobject_cast<RecordsView*>(built)) {
        // "再充一次": the record's recharge page, filled in and priced.
        connect(records, &RecordsView::rechargeAgainRequested, this,
                [this](const RechargeAgain& record) {
                    navigateTo(Section::Recharge);
                    view<RechargeView>()->rechargeAgain(record.page(), record.number,
                                                        record.faceValue, record.broadband());
                });
    }
}

QWidget* MainWindow::sectionView(Section section)
{
    for (const ViewRow& row : Views) {
        if (row.section == section)
            return viewOf(*row.type);
    }
    return nullptr;
}

void MainWindow::navigateTo(Section section)
{
    const int item = int(section);
    if (item < 1 || item > NavigationBar::ItemCount)
        return;
    m_navigation->select(item);
    if (section == Section::UserCentre) {
        if (m_context.session().loggedIn)
            showLoggedInHome();
        else
            showLoginView();
        return;
    }
    m_contentPlace.show(sectionView(section));
}

void MainWindow::showFundsPage(int page)
{
    navigateTo(Section::Funds);
    view<TopUpView>()->selectPage(page);
}

void MainWindow::showView(QWidget* target)
{
    if (!target)
        return;
    if (m_panelPlace.contains(target)) {
        m_contentPlace.show(view<UserCenterPanel>());
        m_panelPlace.show(target);
    } else if (m_contentPlace.contains(target)) {
        m_contentPlace.show(target);
    } else {
        target->show();
        target->raise();
    }
}

void MainWindow::showLoggedInHome()
{
    m_contentPlace.show(view<UserCenterPanel>());
    m_panelPlace.show(view<FundsSummaryView>());
}

void MainWindow::showLoginView()
{
    // Logged out, the login view is what the user-centre item shows: the bar says so,
    // whichever section was chosen before the logout.
    m_navigation->select(int(Section::UserCentre));
    m_contentPlace.show(view<LoginView>());
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(
        QRect(0, 0, width(), ContentPlace.y()),
        ArtLibrary::pixmap(QStringLiteral("header"), QSize(width(), ContentPlace.y())));
}

void MainWindow::changeEvent(QEvent* event)
{
    // Repaint the whole surface each time the window is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
    QWidget::changeEvent(event);
}
