#pragma once

#include "shell/SplashWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppContext;
class MainWindow;

// Start-up: the splash picture first; when its timer fires, the start-up values, the
// view tree and the main window with the login view, and the splash closes.
class AppStartup : public QObject
{
    Q_OBJECT
public:
    AppStartup();
    ~AppStartup() override;

    // The application's name and display name, said once the application exists.
    static void nameApplication();

    void start();
    SplashWindow* splashWindow() const { return m_splash; }
    MainWindow* mainWindow() const { return m_window.get(); }

private:
    void createMainWindow();

    QPointer<SplashWindow> m_splash;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
};
