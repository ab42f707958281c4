#include "shell/MainWindow.h"

#include "funds/CreditTransferView.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "membership/MembershipActions.h"
#include "membership/OpenServiceView.h"
#include "membership/PrivilegesView.h"
#include "membership/UpgradeView.h"
#include "recharge/GameRechargeView.h"
#include "recharge/RechargeView.h"
#include "records/AccountHomeView.h"
#include "records/FundsSummaryView.h"
#include "records/OrderFollowUp.h"
#include "records/RecordsView.h"
#include "session/AppContext.h"
#include "session/ChangePasswordView.h"
#include "session/LoginView.h"
#include "session/RegisterView.h"
#include "shell/NavigationBar.h"
#include "shell/OrderNoticeBar.h"
#include "shell/UserCenterPanel.h"
#include "shell/ViewBase.h"
#include "ui/ArtLibrary.h"
#include "ui/PlatformActions.h"
#include "verify/ToolCatalogView.h"
#include "verify/VerificationView.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace {

enum class Place
{
    None,    // laid over its parent, shown and hidden by its parent
    Content, // the main window's content area
    Panel    // the panel area of the user-centre panel
};

struct ViewRow
{
    ViewBase* (*create)(AppContext&, Shell&);
    // The view's parent: the main window when null, otherwise the view of that type
    // (created by an earlier row).
    const QMetaObject* parent;
    QPoint at;
    QSize size;
    Place place;
};

template <typename View> ViewBase* make(AppContext& context, Shell& shell)
{
    return new View(context, shell, nullptr);
}

constexpr QSize Full(886, 477);
constexpr QSize Panel(705, 477);

// Every view of the main window, in creation order. A new view is one row here.
const ViewRow Views[] = {
    {make<UserCenterPanel>, nullptr, MainWindow::ContentPlace, QSize(886, 478), Place::Content},
    {make<RechargeView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<AccountHomeView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<VerificationView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<RecordsView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<ToolCatalogView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<LoginView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<RegisterView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<PrivilegesView>, &UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
     Place::Panel},
    {make<FundsSummaryView>, &UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
     Place::Panel},
    {make<OpenServiceView>, &UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
     Place::Panel},
    {make<UpgradeView>, &UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
     Place::Panel},
    {make<ChangePasswordView>, &UserCenterPanel::staticMetaObject, MainWindow::PanelPlace, Panel,
     Place::Panel},
    {make<TopUpView>, nullptr, MainWindow::ContentPlace, Full, Place::Content},
    {make<WithdrawView>, &TopUpView::staticMetaObject, MainWindow::PanelPlace, Panel, Place::None},
    {make<CreditTransferView>, &TopUpView::staticMetaObject, MainWindow::PanelPlace, Panel,
     Place::None},
    {make<GameRechargeView>, &RechargeView::staticMetaObject, QPoint(158, 0), QSize(717, 477),
     Place::None},
};

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Vardelo"));
    setFixedSize(WindowSize);
    m_navigation = new NavigationBar(this);
    m_navigation->move(0, 0);
    connect(m_navigation, &NavigationBar::itemClicked, this, &MainWindow::navigateTo);
    createViews();
}

MainWindow::~MainWindow() = default;

void MainWindow::createViews()
{
    QList<ViewBase*> created;
    for (const ViewRow& row : Views) {
        QWidget* parent = this;
        if (row.parent) {
            for (ViewBase* earlier : std::as_const(created)) {
                if (earlier->metaObject() == row.parent)
                    parent = earlier;
            }
        }
        ViewBase* view = row.create(m_context, *this);
        view->hide();
        view->setParent(parent);
        view->setGeometry(QRect(row.at, row.size));
        if (row.place == Place::Content)
            m_contentPlace.add(view);
        else if (row.place == Place::Panel)
            m_panelPlace.add(view);
        created.append(view);
    }
    connectViews();
    for (ViewBase* view : std::as_const(created))
        view->viewsReady();
    connectAccountState();
    connectOrderFollowUp();
    // Every view starts in its signed-out form.
    switchSignedInForms(true);
}

void MainWindow::connectAccountState()
{
    // The projection of the account onto the views, in the order its effects take place.
    // A direct connection runs its slots in the order they were connected, so this one
    // function is the whole order.
    AccountState& account = m_context.account();
    auto* panel = view<UserCenterPanel>();
    auto* summary = view<FundsSummaryView>();
    auto* withdraw = view<WithdrawView>();
    auto* transfer = view<CreditTransferView>();
    auto* open = view<OpenServiceView>();
    auto* upgrade = view<UpgradeView>();
    auto* home = view<AccountHomeView>();
    auto* privileges = view<PrivilegesView>();

    // Every change of the figures runs the whole fill, steps 1 to 12 (the avatar and the
    // service contact entry first, as the sign-in left them).
    connect(&account, &AccountState::figuresChanged, panel, &UserCenterPanel::fillAvatar);
    connect(&account, &AccountState::figuresChanged, panel, &UserCenterPanel::fillServiceContact);
    connect(&account, &AccountState::figuresChanged, summary, &FundsSummaryView::fillLevel);
    connect(&account, &AccountState::figuresChanged, summary, &FundsSummaryView::fillSignInLine);
    connect(&account, &AccountState::figuresChanged, panel, &UserCenterPanel::fillSignInButton);
    connect(&account, &AccountState::figuresChanged, summary, &FundsSummaryView::fillFigures);
    connect(&account, &AccountState::figuresChanged, panel, &UserCenterPanel::fillName);
    connect(&account, &AccountState::figuresChanged, summary, &FundsSummaryView::fillWithdrawalDue);
    connect(&account, &AccountState::figuresChanged, withdraw, &WithdrawView::fill);
    connect(&account, &AccountState::figuresChanged, transfer, &CreditTransferView::fill);
    connect(&account, &AccountState::figuresChanged, open, &OpenServiceView::fillFigures);
    connect(&account, &AccountState::figuresChanged, upgrade, &UpgradeView::fillLevel);
    connect(&account, &AccountState::figuresChanged, home, &AccountHomeView::fill);
    connect(&account, &AccountState::figuresChanged, privileges, &PrivilegesView::fillFeatures);
    connect(&account, &AccountState::figuresChanged, privileges, &PrivilegesView::fillTitle);

    // A sign-in mode change redraws only the sign-in line and its button (step 2).
    connect(&account, &AccountState::signInLineChanged, summary, &FundsSummaryView::fillSignInLine);
    connect(&account, &AccountState::signInLineChanged, panel, &UserCenterPanel::fillSignInButton);
    connect(&account, &AccountState::signInStatisticsChanged, home,
            &AccountHomeView::showStatistics);
    connect(&account, &AccountState::avatarChanged, panel, &UserCenterPanel::fillAvatar);
    connect(&account, &AccountState::avatarChanged, home, &AccountHomeView::fillAvatar);
    connect(&account, &AccountState::moodChanged, home, &AccountHomeView::fillMood);

    // Sign-in: after the fill, the signed-in form of every view. Sign-out and a forced
    // re-login: the login view with the focus on its default button, then the signed-out
    // form of every view, which clears what belonged to the account.
    connect(&account, &AccountState::signedIn, this, [this] { switchSignedInForms(false); });
    connect(&account, &AccountState::signedOut, this, [this] {
        showLoginView();
        view<LoginView>()->defaultButton()->setFocus();
        switchSignedInForms(true);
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
            [this] { m_followUp->orderAccepted(m_context.account().generation()); });
    connect(m_followUp, &OrderFollowUp::orderSettled, this, [this](const SettledOrder& order) {
        m_notice->addNotice(order.noticeTitle(), order.details(), order.succeeded,
                            QRect(ContentPlace, QSize(width() - 2 * ContentPlace.x(),
                                                      height() - ContentPlace.y())));
        PlatformActions::instance().showDesktopNotice(order.noticeTitle(), order.noticeText());
    });
    auto* panel = view<UserCenterPanel>();
    connect(m_followUp, &OrderFollowUp::ordersSettled, panel, [panel] { panel->refresh(); });
    // The notices belong to the account.
    connect(&account, &AccountState::signedOut, m_notice, &OrderNoticeBar::clear);
}

void MainWindow::switchSignedInForms(bool signedOut)
{
    // The rows in their order; the panel (name, avatar, menu) follows the same switch.
    view<VerificationView>()->switchSignedIn(signedOut);
    view<RecordsView>()->switchSignedIn(signedOut);
    view<RechargeView>()->switchSignedIn(signedOut);
    view<AccountHomeView>()->switchSignedIn(signedOut);
    view<WithdrawView>()->switchSignedIn(signedOut);
    view<CreditTransferView>()->switchSignedIn(signedOut);
    view<ChangePasswordView>()->switchSignedIn(signedOut);
    view<OpenServiceView>()->switchSignedIn(signedOut);
    view<UserCenterPanel>()->switchSignedIn(signedOut);
}

void MainWindow::connectViews()
{
    // The effects one view has on another, where the two are coupled by design.
    auto* login = view<LoginView>();
    auto* panel = view<UserCenterPanel>();
    auto* summary = view<FundsSummaryView>();
    connect(login, &LoginView::registerRequested, this, [this] { showView(view<RegisterView>()); });
    connect(summary, &FundsSummaryView::upgradeRequested, panel, &UserCenterPanel::openOrUpgrade);
    auto* home = view<AccountHomeView>();
    connect(panel, &UserCenterPanel::changeAvatarRequested, home, [home] { home->changeAvatar(); });
    connect(summary, &FundsSummaryView::fundsPageRequested, this, [this](int page) {
        navigateTo(6);
        view<TopUpView>()->selectPage(page);
    });
    // The sign-in claim, the sign-in mode dialog, the tasks dialog and the service card.
    auto* membership = new MembershipActions(m_context, *this, this);
    connect(panel, &UserCenterPanel::signInRequested, membership,
            [membership] { membership->claimSignIn(); });
    connect(panel, &UserCenterPanel::tasksRequested, membership, &MembershipActions::openTasks);
    connect(panel, &UserCenterPanel::serviceContactRequested, membership,
            &MembershipActions::openServiceContact);
    connect(summary, &FundsSummaryView::autoSignInRequested, membership,
            &MembershipActions::openAutoSignIn);
    connect(home, &AccountHomeView::autoSignInRequested, membership,
            &MembershipActions::openAutoSignIn);
}

QWidget* MainWindow::sectionView(int section)
{
    switch (section) {
    case 2:
        return view<RechargeView>();
    case 3:
        return view<VerificationView>();
    case 4:
        return view<ToolCatalogView>();
    case 5:
        return view<AccountHomeView>();
    case 6:
        return view<TopUpView>();
    case 7:
        return view<RecordsView>();
    default:
        return nullptr;
    }
}

void MainWindow::navigateTo(int section)
{
    if (section < 1 || section > NavigationBar::ItemCount)
        return;
    m_navigation->select(section);
    if (section == 1) {
        if (m_context.session().loggedIn)
            showSignedInHome();
        else
            showLoginView();
        return;
    }
    m_contentPlace.show(sectionView(section));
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

void MainWindow::showSignedInHome()
{
    m_contentPlace.show(view<UserCenterPanel>());
    m_panelPlace.show(view<FundsSummaryView>());
}

void MainWindow::showLoginView()
{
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
