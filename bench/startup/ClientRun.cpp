// The client of bench_startup: the program exactly as src/app/main.cpp starts it (splash,
// then the main window), driven through its own widgets with Qt Test once the main window
// has painted: the demo account typed into the login form and logged in against the service
// at VARDELO_SERVICE_URL, then the recharge view opened from the navigation bar. Prints
// "shown <ns of the main window's first paint> peak <VmHWM kB> mapped <…>" when the recharge
// view is up and no exchange is outstanding.
#include "StartupReport.h"

#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "app/NavigationBar.h"
#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"
#include "recharge/RechargeView.h"
#include "session/LoginView.h"
#include "session/core/AppContext.h"
#include "ui/KitButton.h"
#include "usercentre/UserCenterPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

int signInAndOpenRecharge(MainWindow& window)
{
    auto* login = window.view<LoginView>();
    login->findChild<QLineEdit*>(QStringLiteral("accountEdit"))->setText(QStringLiteral("demo2"));
    login->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))
        ->setText(QStringLiteral("pass1234"));
    login->findChild<KitButton*>(QStringLiteral("loginButton"))->click();
    if (!QTest::qWaitFor([&] { return window.view<UserCenterPanel>()->isVisible(); }, 30000))
        return 3;
    auto* navigation = window.findChild<NavigationBar*>(QStringLiteral("NavigationBar"));
    QTest::mouseClick(navigation->item(2), Qt::LeftButton);
    auto* recharge = window.view<RechargeView>();
    HttpTransport* transport = window.context().client()->transport();
    if (!QTest::qWaitFor([&] { return recharge->isVisible() && transport->inFlight() == 0; },
                         30000))
        return 4;
    recharge->repaint();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As src/app/main.cpp.
    QApplication app(argc, argv);
    AppStartup::nameApplication();
    AppStartup startup;
    startup.start();

    // Connected after the start-up's own handler: the main window exists when this runs.
    QObject::connect(startup.splashWindow(), &SplashWindow::timeUp, &app, [&startup] {
        MainWindow* window = startup.mainWindow();
        StartupReport::whenPainted(window, [window] { return signInAndOpenRecharge(*window); });
    });
    return app.exec();
}
