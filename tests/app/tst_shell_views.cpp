/*
 * Exercises the main window without a reachable service: every request goes to a loopback port
 * where nothing listens, so only local state is checked. Start-up is driven by hand from the
 * splash timer; the other cases build a ShellHarness, usually call logInLocally and then
 * changeAccount to set session fields, and check how the views and the navigation bar project
 * them. Views are looked up with view<T>() or viewOf, which build them on first use, and controls
 * are reached by object name through named<T>. MessageBoxHook records every box shown so a test
 * can count them and read their text, title, icon and buttons.
 */
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "LoopbackHttpFixture.h"

#include "account/AvatarPicture.h"
#include "app/AppStartup.h"
#include "app/NavigationBar.h"
#include "app/SplashWindow.h"
#include "funds/CreditTransferView.h"
#include "funds/FundsSummaryView.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "usercentre/UserCenterPanel.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The main shell without the service: start-up and the view tree, navigation, the
// user-centre panel's buttons and menu, and the funds summary's projection of the session.
class tst_shell_views : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startup();
    void viewTree_data();
    void viewTree();
    void navigateTo_data();
    void navigateTo();
    void levelButton_data();
    void levelButton();
    void panelButtons_data();
    void panelButtons();
    void fundsButtons_data();
    void fundsButtons();
    void menuEntries();
    void showMyInfo_data();
    void showMyInfo();
    void levelProjection_data();
    void levelProjection();
    void signInProjection_data();
    void signInProjection();
    void figures_data();
    void figures();
    void autoSignInGate_data();
    void autoSignInGate();

private:
    // A loopback URL on a port reported free, so any request the window makes fails instead of
    // reaching a service.
    static QString unusedService()
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpFixture::unusedPort());
    }
    // Returns the object name of the first of the two widgets that is not hidden, or an empty
    // string when neither is shown or the second is absent.
    static QString visibleName(QWidget* a, QWidget* b = nullptr);
};

QString tst_shell_views::visibleName(QWidget* a, QWidget* b)
{
    return !a->isHidden() ? a->objectName() : (b && !b->isHidden() ? b->objectName() : QString());
}

void tst_shell_views::startup()
{
    // The splash comes first and the main window only after its single-shot timer; calling
    // timerFired by hand avoids waiting the 1500 ms.
    AppStartup startup;
    startup.start();
    QPointer<SplashWindow> splash = startup.splashWindow();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(350, 403));
    QVERIFY(splash->timer().isSingleShot());
    QCOMPARE(splash->timer().interval(), 1500);
    QVERIFY(splash->timer().isActive());
    // No main window exists until the splash timer fires.
    QVERIFY(!startup.mainWindow());

    splash->timerFired();
    MainWindow* window = startup.mainWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Vardelo"));
    // The window opens on the login view with the first navigation item selected.
    QVERIFY(window->view<LoginView>()->isVisible());
    QCOMPARE(named<NavigationBar>(window, "NavigationBar")->selected(), 1);
    QCOMPARE(window->context().config.clientVersion, QStringLiteral("2.35"));
    // The splash is released with deleteLater, so its QPointer only turns null once deferred
    // deletions are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

void tst_shell_views::viewTree_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    // content is where the main window's top-level views sit; panel is where the user-centre panel
    // and the top-up view place their sub-views, in their own coordinates.
    const QRect content(8, 133, 886, 477);
    const QRect panel(181, 0, 705, 477);
    // The user-centre panel is one pixel taller than the other content views.
    QTest::newRow("UserCenterPanel") << "MainWindow" << QRect(8, 133, 886, 478);
    QTest::newRow("RechargeView") << "MainWindow" << content;
    QTest::newRow("AccountHomeView") << "MainWindow" << content;
    QTest::newRow("VerificationView") << "MainWindow" << content;
    QTest::newRow("RecordsView") << "MainWindow" << content;
    QTest::newRow("ToolCatalogView") << "MainWindow" << content;
    QTest::newRow("LoginView") << "MainWindow" << content;
    QTest::newRow("RegisterView") << "MainWindow" << content;
    QTest::newRow("PrivilegesView") << "UserCenterPanel" << panel;
    QTest::newRow("FundsSummaryView") << "UserCenterPanel" << panel;
    QTest::newRow("OpenServiceView") << "UserCenterPanel" << panel;
    QTest::newRow("UpgradeView") << "UserCenterPanel" << panel;
    QTest::newRow("ChangePasswordView") << "UserCenterPanel" << panel;
    QTest::newRow("TopUpView") << "MainWindow" << content;
    QTest::newRow("WithdrawView") << "TopUpView" << panel;
    QTest::newRow("CreditTransferView") << "TopUpView" << panel;
    // The game recharge view sits inside the recharge view at its own offset and width.
    QTest::newRow("GameRechargeView") << "RechargeView" << QRect(158, 0, 717, 477);
}

void tst_shell_views::viewTree()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);

    ShellHarness shell(unusedService());
    MainWindow& window = shell.window();
    // The whole layout is fixed: the window is always 902 by 642.
    QCOMPARE(window.size(), QSize(902, 642));
    // Each row's data tag is the view's class name, so the type is found by matching className
    // against it.
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    const QList<const QMetaObject*> types = MainWindow::viewTypes();
    const auto type = std::find_if(types.begin(), types.end(), [&](const QMetaObject* type) {
        return QLatin1String(type->className()) == name;
    });
    // Fails if the tag names no registered view type.
    QVERIFY(type != types.end());
    // Only the login view is built (and shown) at start; any other is built, hidden, when
    // first asked for.
    QCOMPARE(window.findChild<QWidget*>(name) != nullptr, name == QLatin1String("LoginView"));
    // Asking for the view builds it if it is not there yet; it must land under the expected parent
    // at the given geometry.
    QWidget* view = window.viewOf(**type);
    QVERIFY(view);
    QCOMPARE(view->objectName(), name);
    QCOMPARE(view->parentWidget()->objectName(), parent);
    QCOMPARE(view->geometry(), geometry);
    // Every view but the login view is built hidden.
    QCOMPARE(view->isHidden(), name != QLatin1String("LoginView"));
}

void tst_shell_views::navigateTo_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("shown");

    // Section 1 shows the login view while logged out and the user-centre panel while logged in;
    // sections 2 to 7 show the same view in both states.
    QTest::newRow("1 logged out") << 1 << false << "LoginView";
    QTest::newRow("1 logged in") << 1 << true << "UserCenterPanel";
    const char* views[] = {"RechargeView",    "VerificationView", "ToolCatalogView",
                           "AccountHomeView", "TopUpView",        "RecordsView"};
    for (int i = 2; i <= 7; ++i) {
        for (bool loggedIn : {false, true}) {
            const QByteArray tag =
                QByteArray::number(i) + (loggedIn ? " logged in" : " logged out");
            // Section i maps to views[i - 2]: section 6, for example, gives "TopUpView".
            QTest::newRow(tag.constData()) << i << loggedIn << QString::fromLatin1(views[i - 2]);
        }
    }
}

void tst_shell_views::navigateTo()
{
    QFETCH(int, section);
    QFETCH(bool, loggedIn);
    QFETCH(QString, shown);

    // Each row builds a new shell, so nothing navigated in one row carries into the next.
    ShellHarness shell(unusedService());
    MainWindow& window = shell.window();
    if (loggedIn)
        shell.logInLocally();
    // Start from another section, so the switch is visible.
    window.navigateTo(section == 7 ? Section::Recharge : Section::Records);
    // A real click on the bar item, so the bar's own click handling is part of the test.
    QTest::mouseClick(named<NavigationBar>(window, "NavigationBar")->item(section), Qt::LeftButton);

    QCOMPARE(named<NavigationBar>(window, "NavigationBar")->selected(), section);
    // Only the clicked item is selected, every other one of the ItemCount items is not.
    for (int i = 1; i <= NavigationBar::ItemCount; ++i)
        QCOMPARE(named<NavigationBar>(window, "NavigationBar")->item(i)->isSelected(),
                 i == section);
    // Exactly one view in the content area.
    QVERIFY(window.contentPlace().current());
    QCOMPARE(window.contentPlace().current()->objectName(), shown);
    int visible = 0;
    // Only direct children of the window count; views nested in other views are not counted here.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != named<NavigationBar>(window, "NavigationBar") && !child->isHidden())
            ++visible;
    }
    QCOMPARE(visible, 1);
    // A logged-in user-centre panel opens on the funds summary.
    if (section == 1 && loggedIn)
        QCOMPARE(window.panelPlace().current(), window.view<FundsSummaryView>());
}

void tst_shell_views::levelButton_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    // The base level leads to the open-service view, the highest level stays on privileges with a
    // notice, and every other level, known or not, leads to the upgrade view.
    QTest::newRow("个人普通版") << "个人普通版"
                                << "OpenServiceView"
                                << "";
    QTest::newRow("个人专业版") << "个人专业版"
                                << "UpgradeView"
                                << "";
    QTest::newRow("企业标准版") << "企业标准版"
                                << "UpgradeView"
                                << "";
    QTest::newRow("企业定制版") << "企业定制版"
                                << "UpgradeView"
                                << "";
    QTest::newRow("企业旗舰版") << "企业旗舰版"
                                << "PrivilegesView"
                                << "您已经为最高级别,享受系统的所有功能与最高特权服务";
    QTest::newRow("unknown level") << "黄金版"
                                   << "UpgradeView"
                                   << "";
}

void tst_shell_views::levelButton()
{
    QFETCH(QString, level);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    ShellHarness shell(unusedService());
    shell.logInLocally(QStringLiteral("demo1"), level);
    UserCenterPanel* panel = shell.window().view<UserCenterPanel>();
    FundsSummaryView* summary = shell.window().view<FundsSummaryView>();
    MessageBoxHook::clear();

    // The level button, then the funds summary's link, each from another panel view (the
    // highest level must leave it as it is).
    const QList<QWidget*> triggers{named<KitButton>(panel, "levelButton"),
                                   named<KitLink>(summary, "upgradeLink")};
    for (QWidget* trigger : triggers) {
        panel->showPrivileges();
        QTest::mouseClick(trigger, Qt::LeftButton);
        QCOMPARE(shell.window().panelPlace().current()->objectName(), shown);
        // The level button must still be enabled after each trigger.
        QVERIFY(named<KitButton>(panel, "levelButton")->isEnabled());
    }
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
        return;
    }
    // Both triggers raise the same notice, hence two boxes.
    QCOMPARE(MessageBoxHook::records().size(), 2);
    const MessageBoxRecord box = MessageBoxHook::last();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, MessageBox::defaultTitle());
    QCOMPARE(box.icon, int(MessageBox::InformationIcon));
    QCOMPARE(box.buttons, int(MessageBox::Confirm));
}

void tst_shell_views::panelButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("shown");

    QTest::newRow("password") << "changePasswordButton" << true << "ChangePasswordView";
    QTest::newRow("privileges") << "privilegesButton" << true << "PrivilegesView";
    QTest::newRow("level") << "levelButton" << true << "UpgradeView";
    // Logged out, none of the three panel buttons moves the panel off the funds summary, and no
    // box is shown.
    QTest::newRow("password logged out") << "changePasswordButton" << false << "FundsSummaryView";
    QTest::newRow("privileges logged out") << "privilegesButton" << false << "FundsSummaryView";
    QTest::newRow("level logged out") << "levelButton" << false << "FundsSummaryView";
}

void tst_shell_views::panelButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, loggedIn);
    QFETCH(QString, shown);

    ShellHarness shell(unusedService());
    // The logged-out rows log in first and then out, so the panel exists and has been shown logged
    // in before.
    shell.logInLocally();
    if (!loggedIn)
        shell.account().logOut();
    UserCenterPanel* panel = shell.window().view<UserCenterPanel>();
    QTest::mouseClick(panel->findChild<KitButton*>(button), Qt::LeftButton);
    QCOMPARE(shell.window().panelPlace().current()->objectName(), shown);
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void tst_shell_views::fundsButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("subview");

    // Pages of the top-up view: 1 shows neither sub-view, 2 the credit transfer view (both
    // directions), 3 the withdraw view.
    QTest::newRow("账户充值") << "topUpButton" << 1 << "";
    QTest::newRow("资金提现") << "withdrawButton" << 3 << "WithdrawView";
    QTest::newRow("余额转信用点") << "toCreditButton" << 2 << "CreditTransferView";
    QTest::newRow("信用点转余额") << "toCashButton" << 2 << "CreditTransferView";
}

void tst_shell_views::fundsButtons()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QString, subview);

    ShellHarness shell(unusedService());
    shell.logInLocally();
    MainWindow& window = shell.window();
    // A page left open before must give way.
    window.view<TopUpView>()->selectPage(page == 3 ? 2 : 3);
    QTest::mouseClick(window.view<FundsSummaryView>()->findChild<KitButton*>(button),
                      Qt::LeftButton);

    // Every funds button switches the bar to section 6 and the content to the top-up view.
    QCOMPARE(named<NavigationBar>(window, "NavigationBar")->selected(), 6);
    QCOMPARE(window.contentPlace().current(), window.view<TopUpView>());
    QCOMPARE(window.view<TopUpView>()->page(), page);
    // visibleName returns an empty string for page 1, where both sub-views stay hidden.
    QCOMPARE(visibleName(window.view<WithdrawView>(), window.view<CreditTransferView>()), subview);
}

void tst_shell_views::menuEntries()
{
    ShellHarness shell(unusedService());
    UserCenterPanel* panel = shell.window().view<UserCenterPanel>();
    QStringList entries;
    for (QAction* action : named<QMenu>(panel, "userCenterMenu")->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The menu lists its entries with separators, read before any login.
    QCOMPARE(entries, QStringList({"用户信息", "-", "更换头像", "-", "我的客服", "-", "注销登录"}));
    // Before any login the panel shows "zh" as the name and the contact action is disabled.
    QCOMPARE(named<KitLabel>(panel, "userCenterName")->text(), QStringLiteral("zh"));
    QVERIFY(!named<QAction>(panel, "serviceContactAction")->isEnabled());

    // Logged out, the avatar opens nothing; logged in, it opens the menu.
    QTest::mouseClick(named<AvatarPicture>(panel, "userCenterAvatar"), Qt::LeftButton);
    QVERIFY(!named<QMenu>(panel, "userCenterMenu")->isVisible());
    shell.logInLocally(QStringLiteral("demo4"), QStringLiteral("企业定制版"));
    QCOMPARE(named<KitLabel>(panel, "userCenterName")->text(), QStringLiteral("demo4"));
    QTest::mouseClick(named<AvatarPicture>(panel, "userCenterAvatar"), Qt::LeftButton);
    QVERIFY(named<QMenu>(panel, "userCenterMenu")->isVisible());
    // Hidden again so the actions below are triggered without a visible menu.
    named<QMenu>(panel, "userCenterMenu")->hide();

    // The entries of later features only announce themselves.
    QSignalSpy avatar(panel, &UserCenterPanel::changeAvatarRequested);
    QSignalSpy contact(panel, &UserCenterPanel::serviceContactRequested);
    QSignalSpy claim(panel, &UserCenterPanel::signInRequested);
    QSignalSpy tasks(panel, &UserCenterPanel::tasksRequested);
    // Both are enabled by hand: the contact action starts disabled and the sign-in button depends
    // on the session's sign-in fields.
    named<QAction>(panel, "serviceContactAction")->setEnabled(true);
    named<QAction>(panel, "changeAvatarAction")->trigger();
    named<QAction>(panel, "serviceContactAction")->trigger();
    named<KitButton>(panel, "signInButton")->setEnabled(true);
    QTest::mouseClick(named<KitButton>(panel, "signInButton"), Qt::LeftButton);
    QTest::mouseClick(named<KitButton>(panel, "tasksButton"), Qt::LeftButton);
    // Each entry emits its signal exactly once and shows no box.
    QCOMPARE(avatar.size(), 1);
    QCOMPARE(contact.size(), 1);
    QCOMPARE(claim.size(), 1);
    QCOMPARE(tasks.size(), 1);
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void tst_shell_views::showMyInfo_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("shownPhone");

    // The phone keeps all but its last two characters, followed by "**": "13812345678" shows as
    // "138123456**"; a phone of two characters or fewer shows only "**".
    QTest::newRow("eleven digits") << "13812345678"
                                   << "138123456**";
    QTest::newRow("two characters") << "12"
                                    << "**";
    QTest::newRow("one character") << "1"
                                   << "**";
    QTest::newRow("empty") << ""
                           << "**";
}

void tst_shell_views::showMyInfo()
{
    QFETCH(QString, phone);
    QFETCH(QString, shownPhone);

    ShellHarness shell(unusedService());
    shell.logInLocally();
    // The lambda takes the row's phone by reference; changeAccount is given it while that value is
    // still in scope.
    shell.changeAccount([&](Session& s) {
        s.realName = QStringLiteral("李娜");
        s.phone = phone;
        s.bankName = QStringLiteral("中国工商银行");
        s.bankCardNumber = QStringLiteral("6222021001122334455");
    });
    named<QAction>(shell.window().view<UserCenterPanel>(), "myInfoAction")->trigger();

    QCOMPARE(MessageBoxHook::records().size(), 1);
    const MessageBoxRecord box = MessageBoxHook::last();
    // The box lists name, phone, bank and card number, separated by blank CRLF lines, with a
    // trailing CRLF after the card number.
    QCOMPARE(box.text,
             QStringLiteral("姓名：李娜\r\n\r\n手机：") + shownPhone +
                 QStringLiteral("\r\n\r\n银行：中国工商银行\r\n\r\n卡号：6222021001122334455\r\n"));
    QCOMPARE(box.title, QStringLiteral("我的信息"));
    QCOMPARE(box.icon, int(MessageBox::NoIcon));
    QCOMPARE(box.buttons, int(MessageBox::Confirm));
}

void tst_shell_views::levelProjection_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<int>("barWidth");

    // Each level has its badge and its bar width; 企业标准版 and 企业定制版 share one badge but not one
    // width.
    QTest::newRow("个人普通版") << "个人普通版"
                                << "badge_level1" << 70;
    QTest::newRow("个人专业版") << "个人专业版"
                                << "badge_level2" << 200;
    QTest::newRow("企业标准版") << "企业标准版"
                                << "badge_level34" << 250;
    QTest::newRow("企业定制版") << "企业定制版"
                                << "badge_level34" << 300;
    QTest::newRow("企业旗舰版") << "企业旗舰版"
                                << "badge_level5" << 378;
    // Outside the five names: badge and bar stay as the previous level left them.
    QTest::newRow("unknown") << "黄金版"
                             << "badge_level2" << 200;
}

void tst_shell_views::levelProjection()
{
    QFETCH(QString, level);
    QFETCH(QString, badge);
    QFETCH(int, barWidth);

    ShellHarness shell(unusedService());
    shell.logInLocally(QStringLiteral("demo2"), QStringLiteral("个人专业版"));
    // Changing the level through changeAccount is enough for the summary to update; no refresh is
    // involved.
    shell.changeAccount([&](Session& s) { s.level = level; });

    FundsSummaryView* view = shell.window().view<FundsSummaryView>();
    QCOMPARE(named<KitLabel>(view, "levelLine")->text(),
             QStringLiteral("您的账户级别为：") + level);
    QCOMPARE(view->badgeName(), badge);
    QCOMPARE(named<QLabel>(view, "levelBar")->width(), barWidth);
    // The marker sits at the bar's right end: with a 250-wide bar it is 250 pixels right of the
    // bar's x.
    QCOMPARE(named<QLabel>(view, "levelMarker")->x(),
             named<QLabel>(view, "levelBar")->x() + barWidth);
}

void tst_shell_views::signInProjection_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<QString>("shownAmount");

    // Width of the sign-in text label per wording: 460 when taken, 471 when automatic and still
    // pending, 465 otherwise.
    QTest::newRow("automatic, taken") << true << true << true << "0.35"
                                      << "您今日已自动签到领取" << 460 << false << "0.35";
    QTest::newRow("by hand, taken") << true << true << false << "0.35"
                                    << "您今日已手动签到领取" << 460 << false << "0.35";
    QTest::newRow("automatic, pending") << true << false << true << "0.35"
                                        << "今日9点前将自动签到领取" << 471 << false << "0.35";
    QTest::newRow("by hand, open") << true << false << false << "0.35"
                                   << "您当前共可手动签到领取" << 465 << true << "0.35";
    // In these rows the button is enabled only when sign-in is available, not taken today, not
    // automatic and the amount shows as non-zero.
    QTest::newRow("not available") << false << false << false << "0.35"
                                   << "您当前共可手动签到领取" << 465 << false << "0.35";
    // The amount is rounded for display and stored rounded: "0.00000001" becomes "0", and a zero
    // amount keeps the button disabled even though the flags would allow it.
    QTest::newRow("tiny amount") << true << false << false << "0.00000001"
                                 << "您当前共可手动签到领取" << 465 << false << "0";
}

void tst_shell_views::signInProjection()
{
    QFETCH(bool, available);
    QFETCH(bool, today);
    QFETCH(bool, automatic);
    QFETCH(QString, amount);
    QFETCH(QString, ending);
    QFETCH(int, width);
    QFETCH(bool, buttonEnabled);
    QFETCH(QString, shownAmount);

    ShellHarness shell(unusedService());
    shell.logInLocally();
    shell.changeAccount([&](Session& s) {
        s.signInAvailable = available;
        s.signedInToday = today;
        s.autoSignIn = automatic;
        s.signInAmount = amount;
    });

    FundsSummaryView* view = shell.window().view<FundsSummaryView>();
    QCOMPARE(named<KitLabel>(view, "signInText")->text(),
             QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，") + ending);
    QCOMPARE(named<KitLabel>(view, "signInText")->width(), width);
    QCOMPARE(named<KitLabel>(view, "signInAmount")->text(),
             shownAmount + QStringLiteral(" 信用点/元"));
    // The amount label follows one pixel right of the text label, so it moves with the text's
    // width.
    QCOMPARE(named<KitLabel>(view, "signInAmount")->x(),
             named<KitLabel>(view, "signInText")->x() + width + 1);
    // The session itself holds the shown amount, not the one passed to changeAccount.
    QCOMPARE(shell.session().signInAmount, shownAmount);
    QCOMPARE(named<KitButton>(shell.window().view<UserCenterPanel>(), "signInButton")->isEnabled(),
             buttonEnabled);
}

void tst_shell_views::figures_data()
{
    QTest::addColumn<double>("funds");
    QTest::addColumn<double>("withdrawing");
    QTest::addColumn<QString>("fundsText");
    QTest::addColumn<QString>("withdrawingText");
    QTest::addColumn<QString>("due");

    // Money is shown with thousands separators and two decimals; whether the due time or the
    // no-order text appears follows the rounded withdrawing figure.
    QTest::newRow("pending withdrawal") << 1234.5 << 200.0 << "1,234.50"
                                        << "200.00"
                                        << "2026-12-14 18:00:00之前";
    QTest::newRow("none") << 0.0 << 0.0 << "0.00"
                          << "0.00"
                          << "当前没有提现订单";
    // 0.00000001 rounds to "0.00" and counts as no withdrawal order.
    QTest::newRow("tiny withdrawal") << 1000000.0 << 0.00000001 << "1,000,000.00"
                                     << "0.00"
                                     << "当前没有提现订单";
    // A negative figure is not zero, so the due time is shown with it.
    QTest::newRow("negative withdrawal") << 5.0 << -3.0 << "5.00"
                                         << "-3.00"
                                         << "2026-12-14 18:00:00之前";
}

void tst_shell_views::figures()
{
    QFETCH(double, funds);
    QFETCH(double, withdrawing);
    QFETCH(QString, fundsText);
    QFETCH(QString, withdrawingText);
    QFETCH(QString, due);

    ShellHarness shell(unusedService());
    shell.logInLocally();
    shell.changeAccount([&](Session& s) {
        s.fundsBalance = funds;
        s.creditBalance = 98765.432;
        // Fixed figures that each check below rounds to two decimals: 98765.432 gives "98,765.43",
        // 0.004 gives "0.00".
        s.frozenCredit = 12.5;
        s.creditOutgoing = 0.004;
        s.withdrawingFunds = withdrawing;
        s.withdrawalDueTime = QStringLiteral("2026-12-14 18:00:00");
    });

    FundsSummaryView* view = shell.window().view<FundsSummaryView>();
    QCOMPARE(named<KitLabel>(view, "fundsBalanceValue")->text(), fundsText);
    QCOMPARE(named<KitLabel>(view, "creditBalanceValue")->text(), QStringLiteral("98,765.43"));
    QCOMPARE(named<KitLabel>(view, "frozenCreditValue")->text(), QStringLiteral("12.50"));
    QCOMPARE(named<KitLabel>(view, "creditOutgoingValue")->text(), QStringLiteral("0.00"));
    QCOMPARE(named<KitLabel>(view, "withdrawingFundsValue")->text(), withdrawingText);
    QCOMPARE(named<KitLabel>(view, "withdrawalDueValue")->text(), due);
}

void tst_shell_views::autoSignInGate_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("opened");

    // The base level is refused with a notice; higher levels emit the request; logged out, the
    // link does nothing and shows no box.
    QTest::newRow("个人普通版") << "个人普通版" << true << true << 0;
    QTest::newRow("个人专业版") << "个人专业版" << true << false << 1;
    QTest::newRow("企业旗舰版") << "企业旗舰版" << true << false << 1;
    QTest::newRow("logged out") << "个人专业版" << false << false << 0;
}

void tst_shell_views::autoSignInGate()
{
    QFETCH(QString, level);
    QFETCH(bool, loggedIn);
    QFETCH(bool, refused);
    QFETCH(int, opened);

    ShellHarness shell(unusedService());
    shell.logInLocally(QStringLiteral("demo1"), level);
    // Logging out after logging in keeps the level set, so the logged-out row differs from 个人专业版
    // only in the login state.
    if (!loggedIn)
        shell.account().logOut();
    FundsSummaryView* view = shell.window().view<FundsSummaryView>();
    QSignalSpy spy(view, &FundsSummaryView::autoSignInRequested);
    // The link either emits autoSignInRequested or shows the refusal box, never both, as the
    // columns require.
    QTest::mouseClick(named<KitLink>(view, "autoSignInLink"), Qt::LeftButton);

    QCOMPARE(spy.size(), opened);
    QCOMPARE(MessageBoxHook::records().size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("您当前的级别不能使用该功能"));
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));
        QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
    }
}

QTEST_MAIN(tst_shell_views)
#include "tst_shell_views.moc"
