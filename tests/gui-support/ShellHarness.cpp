#include "ShellHarness.h"

#include "protocol/HttpTransport.h"
#include "ui/MessageBoxHook.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

void clearUserSettings()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

} // namespace

ShellHarness::ShellHarness(const QString& serviceBaseUrl, const QString& fileBaseUrl,
                           const QString& outsideOrigin)
{
    MessageBoxHook::enable(true);
    MessageBoxHook::clear();
    // The user's settings (colours, the remembered account) go to Qt's test folder, never
    // to the real one; what a crashed earlier run left there goes once.
    QStandardPaths::setTestModeEnabled(true);
    static const bool cleared = (clearUserSettings(), true);
    Q_UNUSED(cleared);
    AppConfig config;
    config.serviceBaseUrl = serviceBaseUrl;
    config.fileBaseUrl = fileBaseUrl.isEmpty() ? serviceBaseUrl : fileBaseUrl;
    const QString outside =
        outsideOrigin.isEmpty() ? QStringLiteral("http://127.0.0.1:9") : outsideOrigin;
    config.mobileInfoOrigin = outside;
    config.qqPortraitOrigin = outside;
    config.idInfoOrigin = outside;
    config.siteOrigin = outside;
    config.toolsOrigin = outside;
    m_context = std::make_unique<AppContext>(config);
    m_window = std::make_unique<MainWindow>(*m_context);
    m_window->show();
    m_window->showLoginView();
}

ShellHarness::~ShellHarness()
{
    // An exchange a test started and did not wait for still ends before the window goes, so
    // the handler awaiting it finishes instead of being left suspended.
    waitIdle();
    m_window.reset();
    m_context.reset();
    MessageBoxHook::clear();
    clearUserSettings();
}

void ShellHarness::signInLocally(const QString& userName, const QString& level)
{
    Session& s = m_context->session;
    s.userName = userName;
    s.loginPassword = QStringLiteral("pass1234");
    s.level = level;
    s.loggedIn = true;
    m_window->sessionViews().fillSessionViews();
    m_window->sessionViews().resetSessionViews(false);
    m_window->showSignedInHome();
}

bool ShellHarness::waitIdle(int timeoutMs)
{
    HttpTransport* transport = m_context->transport();
    return QTest::qWaitFor([transport] { return transport->inFlight() == 0; }, timeoutMs);
}
