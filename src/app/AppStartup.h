#pragma once

#include "app/SplashWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppContext;
class DemoLaunch;
class QLocale;
class MainWindow;

// Start-up: the splash picture first; when its timer fires, the start-up values and the
// main window with the login view (every other view is built when first asked for), and
// the splash closes.
class AppStartup : public QObject
{
    Q_OBJECT
public:
    AppStartup();
    ~AppStartup() override;

    // The application's name and display name, said once the application exists.
    static void nameApplication();
    // Qt's own texts (the standard buttons of message boxes, the file dialogs) in the
    // language of `locale`, from the translations installed with Qt. The program's own
    // texts are Chinese already and stay as they are. False when Qt has none for it (its
    // texts are then its English originals); a later call replaces an earlier one.
    static bool translateQtTexts(const QLocale& locale);

    // With demo set, the demo service is started beside the splash and the main window
    // waits for it ("vardelo --demo").
    void start(bool demo = false);
    SplashWindow* splashWindow() const { return m_splash; }
    MainWindow* mainWindow() const { return m_window.get(); }

private:
    void splashDone();
    void demoFailed(const QString& reason);
    void createMainWindow();

    QPointer<SplashWindow> m_splash;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
    DemoLaunch* m_demo = nullptr;
    bool m_splashDone = false;
};
