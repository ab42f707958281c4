#include "shell/MainWindow.h"

#include "funds/CreditTransferView.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "membership/OpenServiceView.h"
#include "membership/PrivilegesView.h"
#include "membership/UpgradeView.h"
#include "recharge/GameRechargeView.h"
#include "recharge/RechargeView.h"
#include "records/AccountHomeView.h"
#include "records/FundsSummaryView.h"
#include "records/RecordsView.h"
#include "session/AppContext.h"
#include "session/ChangePasswordView.h"
#include "session/LoginView.h"
#include "session/RegisterView.h"
#include "shell/NavigationBar.h"
#include "shell/ViewBase.h"
#include "shell/UserCenterPanel.h"
#include "ui/ArtLibrary.h"
#include "verify/ToolCatalogView.h"
#include "verify/VerificationView.h"

#include <QEvent>
#include <QPainter>

namespace {

// Creates a view hidden, as a child of its parent at its place.
template <typename View>
View* place(View* view, QWidget* parent, QPoint at, QSize size, ViewPlace* group)
{
    view->hide();
    view->setParent(parent);
    view->setGeometry(QRect(at, size));
    if (group)
        group->add(view);
    return view;
}

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Vardelo"));
    setFixedSize(WindowSize);
    m_navigation = new NavigationBar(this);
    m_navigation->move(0, 0);
    connect(m_navigation, &NavigationBar::itemClicked, this, &MainWindow::NavigateTo);
    createViews();
}

MainWindow::~MainWindow() = default;

void MainWindow::createViews()
{
    const QSize full(886, 477);
    const QSize panel(705, 477);
    AppContext& c = m_context;
    MainWindow& s = *this;
    m_userCenter = place(new UserCenterPanel(c, s, nullptr), this, ContentPlace, QSize(886, 478), &m_contentPlace);
    m_recharge = place(new RechargeView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_accountHome = place(new AccountHomeView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_verification = place(new VerificationView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_records = place(new RecordsView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_toolCatalog = place(new ToolCatalogView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_login = place(new LoginView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_register = place(new RegisterView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_privileges = place(new PrivilegesView(c, s, nullptr), m_userCenter, PanelPlace, panel, &m_panelPlace);
    m_fundsSummary = place(new FundsSummaryView(c, s, nullptr), m_userCenter, PanelPlace, panel, &m_panelPlace);
    m_openService = place(new OpenServiceView(c, s, nullptr), m_userCenter, PanelPlace, panel, &m_panelPlace);
    m_upgrade = place(new UpgradeView(c, s, nullptr), m_userCenter, PanelPlace, panel, &m_panelPlace);
    m_changePassword = place(new ChangePasswordView(c, s, nullptr), m_userCenter, PanelPlace, panel, &m_panelPlace);
    m_topUp = place(new TopUpView(c, s, nullptr), this, ContentPlace, full, &m_contentPlace);
    m_withdraw = place(new WithdrawView(c, s, nullptr), m_topUp, PanelPlace, panel, nullptr);
    m_creditTransfer = place(new CreditTransferView(c, s, nullptr), m_topUp, PanelPlace, panel, nullptr);
    m_gameRecharge = place(new GameRechargeView(c, s, nullptr), m_recharge, QPoint(158, 0), QSize(717, 477), nullptr);
    // Views that reach other views finish their set-up once the whole tree exists.
    const QList<ViewBase*> views = findChildren<ViewBase*>();
    for (ViewBase* view : views)
        view->viewsReady();
    // Every view starts in its signed-out form.
    m_sessionViews.ResetSessionViews(true);
}

QWidget* MainWindow::sectionView(int section) const
{
    switch (section) {
    case 2:
        return m_recharge;
    case 3:
        return m_verification;
    case 4:
        return m_toolCatalog;
    case 5:
        return m_accountHome;
    case 6:
        return m_topUp;
    case 7:
        return m_records;
    default:
        return nullptr;
    }
}

void MainWindow::NavigateTo(int section)
{
    if (section < 1 || section > NavigationBar::ItemCount)
        return;
    m_navigation->select(section);
    if (section == 1) {
        if (m_context.session.LoggedIn)
            showSignedInHome();
        else
            m_contentPlace.show(m_login);
        return;
    }
    m_contentPlace.show(sectionView(section));
}

void MainWindow::showSignedInHome()
{
    m_contentPlace.show(m_userCenter);
    m_panelPlace.show(m_fundsSummary);
}

void MainWindow::showLoginView()
{
    m_contentPlace.show(m_login);
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(QRect(0, 0, width(), ContentPlace.y()), ArtLibrary::pixmap(QStringLiteral("header"), QSize(width(), ContentPlace.y())));
}

void MainWindow::changeEvent(QEvent* event)
{
    // Repaint the whole surface each time the window is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
    QWidget::changeEvent(event);
}
