#pragma once

#include "app/ViewBindings.h"
#include "shell/Shell.h"
#include "ui/ViewPlace.h"

#include <QHash>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AppContext;
class MembershipActions;
class NavigationBar;
class CreditReminder;
class OrderFollowUp;
class OrderLedger;
class OrderNoticeBar;
class ViewBase;

// The main window: the navigation bar on its header and the content area below it, where
// the views live. A view is built the first time it is asked for and then lives for the
// life of the window, only shown and hidden.
class MainWindow : public QWidget, public Shell
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{902, 642};
    static constexpr QPoint ContentPlace{8, 133};
    static constexpr QPoint PanelPlace{181, 0};

    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shell
    AppContext& context() const override { return m_context; }
    QWidget* messageOwner() override { return this; }
    void navigateTo(Section section) override;
    void showFundsPage(int page) override;
    void showView(QWidget* target) override;
    void showLoggedInHome() override;
    void showLoginView() override;
    OrderLedger* orderLedger() const override { return m_ledger; }

    // The view of a type the window hosts, built now if it was not yet.
    QWidget* viewOf(const QMetaObject& type) override;
    // Every type of view the window hosts, and all of them built at once (for checks that
    // walk every view).
    static QList<const QMetaObject*> viewTypes();
    void buildAllViews();

    // The content area (user centre, recharge, … login, registration, top-up) and the panel
    // area inside the user-centre panel: one view shown at a time in each.
    ViewPlace& contentPlace() { return m_contentPlace; }
    ViewPlace& panelPlace() { return m_panelPlace; }
    // Follows accepted recharge orders until the service answers them.
    OrderFollowUp* orderFollowUp() const { return m_followUp; }
    // The band under the content area kept for the notice of answered orders; the window
    // grows by the bar's height while it shows, so the bar covers no view.
    static constexpr QRect NoticeBand{8, 614, 886, 0};

protected:
    QWidget* builtViewOf(const QMetaObject& type) const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bindAccountState();
    void connectView(ViewBase* built);
    void connectOrderFollowUp();
    // The platform's dialogs an account opened close with its logout.
    void connectAccountDialogs();
    // The figures fetched anew without the user asking (after orders were answered, after
    // replies crossed): no box; a failure is tried again at the follow-up's pace.
    QCoro::Task<> refreshInBackground();
    void makeRoomForNotice();
    void connectCreditReminder();
    QWidget* sectionView(Section section);

    AppContext& m_context;
    ViewPlace m_contentPlace;
    ViewPlace m_panelPlace;
    NavigationBar* m_navigation = nullptr;
    MembershipActions* m_membership = nullptr;
    QHash<const QMetaObject*, ViewBase*> m_built;
    ViewBindings m_bindings;
    OrderFollowUp* m_followUp = nullptr;
    OrderLedger* m_ledger = nullptr;
    OrderNoticeBar* m_notice = nullptr;
    CreditReminder* m_reminder = nullptr;
};
