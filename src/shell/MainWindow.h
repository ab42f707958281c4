#pragma once

#include "shell/SessionViews.h"
#include "ui/ViewPlace.h"

#include <QWidget>

class AppContext;
class NavigationBar;
class LoginView;
class RegisterView;
class UserCenterPanel;
class RechargeView;
class AccountHomeView;
class VerificationView;
class RecordsView;
class ToolCatalogView;
class PrivilegesView;
class FundsSummaryView;
class OpenServiceView;
class UpgradeView;
class ChangePasswordView;
class TopUpView;
class WithdrawView;
class CreditTransferView;
class GameRechargeView;

// The main window: the navigation bar on its header and the content area below it, where
// the views live for the life of the process and are only shown and hidden.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{902, 642};
    static constexpr QPoint ContentPlace{8, 133};
    static constexpr QPoint PanelPlace{181, 0};

    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() const { return m_context; }
    SessionViews& sessionViews() { return m_sessionViews; }
    // The content area (UserCenterPanel, RechargeView, … LoginView, RegisterView, TopUpView)
    // and the panel area inside UserCenterPanel: one view shown at a time in each.
    ViewPlace& contentPlace() { return m_contentPlace; }
    ViewPlace& panelPlace() { return m_panelPlace; }

    // Shows navigation section 1 to 7.
    void NavigateTo(int section);
    // After a successful sign-in: the user-centre panel with the funds summary.
    void showSignedInHome();
    // After a sign-out (or a level change): the login view.
    void showLoginView();
    void FillSessionViews() { m_sessionViews.FillSessionViews(); }
    void ResetSessionViews(bool signedOut) { m_sessionViews.ResetSessionViews(signedOut); }

    NavigationBar* navigationBar() const { return m_navigation; }
    LoginView* loginView() const { return m_login; }
    RegisterView* registerView() const { return m_register; }
    UserCenterPanel* userCenterPanel() const { return m_userCenter; }
    RechargeView* rechargeView() const { return m_recharge; }
    AccountHomeView* accountHomeView() const { return m_accountHome; }
    VerificationView* verificationView() const { return m_verification; }
    RecordsView* recordsView() const { return m_records; }
    ToolCatalogView* toolCatalogView() const { return m_toolCatalog; }
    PrivilegesView* privilegesView() const { return m_privileges; }
    FundsSummaryView* fundsSummaryView() const { return m_fundsSummary; }
    OpenServiceView* openServiceView() const { return m_openService; }
    UpgradeView* upgradeView() const { return m_upgrade; }
    ChangePasswordView* changePasswordView() const { return m_changePassword; }
    TopUpView* topUpView() const { return m_topUp; }
    WithdrawView* withdrawView() const { return m_withdraw; }
    CreditTransferView* creditTransferView() const { return m_creditTransfer; }
    GameRechargeView* gameRechargeView() const { return m_gameRecharge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createViews();
    QWidget* sectionView(int section) const;

    AppContext& m_context;
    SessionViews m_sessionViews;
    ViewPlace m_contentPlace;
    ViewPlace m_panelPlace;
    NavigationBar* m_navigation = nullptr;
    LoginView* m_login = nullptr;
    RegisterView* m_register = nullptr;
    UserCenterPanel* m_userCenter = nullptr;
    RechargeView* m_recharge = nullptr;
    AccountHomeView* m_accountHome = nullptr;
    VerificationView* m_verification = nullptr;
    RecordsView* m_records = nullptr;
    ToolCatalogView* m_toolCatalog = nullptr;
    PrivilegesView* m_privileges = nullptr;
    FundsSummaryView* m_fundsSummary = nullptr;
    OpenServiceView* m_openService = nullptr;
    UpgradeView* m_upgrade = nullptr;
    ChangePasswordView* m_changePassword = nullptr;
    TopUpView* m_topUp = nullptr;
    WithdrawView* m_withdraw = nullptr;
    CreditTransferView* m_creditTransfer = nullptr;
    GameRechargeView* m_gameRecharge = nullptr;
};
