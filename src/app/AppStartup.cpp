#include "app/AppStartup.h"

#include "app/DemoLaunch.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "session/core/AppConfig.h"
#include "session/core/AppContext.h"
#include "ui/Fonts.h"
#include "ui/SystemMessageBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool AppStartup::translateQtTexts(const QLocale& locale)
{
    // One translator for the life of the application; a later call replaces it.
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    // "qt" is the catalogue that gathers the texts of qtbase and the other installed modules.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    return QCoreApplication::installTranslator(installed);
}

void AppStartup::start(bool demo)
{
    // Text left in the default font (boxes, menus, message boxes) is Chinese as well: give it
    // the family of the rest rather than the face the system picks for Han by default, which
    // is often the Japanese one (other glyph forms, and a second font file in memory).
    QApplication::setFont(Fonts::yahei(9));
    m_splash = new SplashWindow;
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_splash, &SplashWindow::timeUp, this, &AppStartup::splashDone);
    m_splash->show();
    if (demo) {
        m_demo = new DemoLaunch(this);
        connect(m_demo, &DemoLaunch::ready, this, [this] {
            if (m_splashDone)
                createMainWindow();
        });
        connect(m_demo, &DemoLaunch::failed, this, &AppStartup::demoFailed);
        // The service ends with the client.
        connect(qApp, &QCoreApplication::aboutToQuit, m_demo, &DemoLaunch::stop);
        m_demo->start(DemoLaunch::serviceProgram(), DemoLaunch::dataFile());
    }
}

void AppStartup::splashDone()
{
    m_splashDone = true;
    // With the demo, the window waits until the service listens.
    if (!m_demo || !m_demo->serviceUrl().isEmpty())
        createMainWindow();
}

void AppStartup::demoFailed(const QString& reason)
{
    if (m_window)
        return;
    SystemMessageBox::show(m_splash, QStringLiteral("演示服务未能启动：\n") + reason,
                           QStringLiteral("演示模式"),
                           SystemMessageBox::Ok | SystemMessageBox::IconError);
    // Nothing to log in to: the client ends, as a failed start does.
    QCoreApplication::exit(1);
}

void AppStartup::createMainWindow()
{
    if (m_window)
        return;
    // The start-up values, then every view, created hidden at its place.
    m_context = std::make_unique<AppContext>(AppConfig::fromEnvironment());
    m_window = std::make_unique<MainWindow>(*m_context);
    m_window->show();
    m_window->showLoginView();
    if (m_splash)
        m_splash->close();
}
