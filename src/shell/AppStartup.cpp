#include "shell/AppStartup.h"

#include "session/core/AppConfig.h"
#include "session/core/AppContext.h"
#include "shell/MainWindow.h"
#include "shell/SplashWindow.h"
#include "ui/Fonts.h"

#include <QApplication>

AppStartup::AppStartup() = default;

AppStartup::~AppStartup()
{
    delete m_splash;
}

void AppStartup::nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vardelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardelo"));
    // The menu entry and icon installed with the program (packaging/).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vardelo.Vardelo"));
}

void AppStartup::start()
{
    // Text left in the default font (boxes, menus, message boxes) is Chinese as well: give it
    // the family of the rest rather than the face the system picks for Han by default, which
    // is often the Japanese one (other glyph forms, and a second font file in memory).
    QApplication::setFont(Fonts::yahei(9));
    m_splash = new SplashWindow;
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_splash, &SplashWindow::timeUp, this, &AppStartup::createMainWindow);
    m_splash->show();
}

void AppStartup::createMainWindow()
{
    // The start-up values, then every view, created hidden at its place.
    m_context = std::make_unique<AppContext>(AppConfig::fromEnvironment());
    m_window = std::make_unique<MainWindow>(*m_context);
    m_window->show();
    m_window->showLoginView();
    if (m_splash)
        m_splash->close();
}
