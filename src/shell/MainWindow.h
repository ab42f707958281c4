#pragma once

#include "shell/Shell.h"
#include "ui/ViewPlace.h"

#include <QWidget>

class AppContext;
class NavigationBar;
class OrderFollowUp;
class OrderNoticeBar;

// The main window: the navigation bar on its header and the content area below it, where
// the views live for the life of the process and are only shown and hidden.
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
    void navigateTo(int section) override;
    void showView(QWidget* view) override;
    void showSignedInHome() override;
    void showLoginView() override;

    NavigationBar* navigationBar() const { return m_navigation; }
    // The content area (user centre, recharge, … login, registration, top-up) and the panel
    // area inside the user-centre panel: one view shown at a time in each.
    ViewPlace& contentPlace() { return m_contentPlace; }
    ViewPlace& panelPlace() { return m_panelPlace; }
    // Follows accepted recharge orders until the service answers them.
    OrderFollowUp* orderFollowUp() const { return m_followUp; }
    // The notice of answered orders over the foot of the content area.
    OrderNoticeBar* orderNotice() const { return m_notice; }

protected:
    QWidget* viewRoot() override { return this; }
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createViews();
    void connectViews();
    void connectAccountState();
    void connectOrderFollowUp();
    void switchSignedInForms(bool signedOut);
    QWidget* sectionView(int section);

    AppContext& m_context;
    ViewPlace m_contentPlace;
    ViewPlace m_panelPlace;
    NavigationBar* m_navigation = nullptr;
    OrderFollowUp* m_followUp = nullptr;
    OrderNoticeBar* m_notice = nullptr;
};
