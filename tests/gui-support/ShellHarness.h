#pragma once

#include "TestPlatform.h"

#include "app/MainWindow.h"
#include "session/core/AppContext.h"

#include <functional>
#include <memory>

// A whole main window on a real context, for view tests: message boxes are recorded and
// answered by MessageBoxHook, platform actions by TestPlatform. The service and file
// addresses point wherever the test says (a loopback fixture or the demo service). The
// user's settings file lives in Qt's test folder (QStandardPaths test mode) and is removed
// when the harness goes, so a test may write it before creating the window.
class ShellHarness
{
public:
    explicit ShellHarness(const QString& serviceBaseUrl, const QString& fileBaseUrl = QString(),
                          const QString& outsideOrigin = QString());
    ~ShellHarness();

    AppContext& context() { return *m_context; }
    const Session& session() { return m_context->session(); }
    AccountState& account() { return m_context->account(); }
    MainWindow& window() { return *m_window; }
    TestPlatform& platform() { return m_platform; }

    // Logs in with the given level, as a login reply naming it would, without an exchange
    // (for views that only need a logged-in state); the logged-in home is shown.
    void logInLocally(const QString& userName = QStringLiteral("demo2"),
                      const QString& level = QStringLiteral("个人专业版"));
    // Logs in as a user would, through the login form (against the demo service), and waits
    // until the login's exchanges have ended; false when it did not log in.
    bool logInWithForm(const QString& userName,
                       const QString& password = QStringLiteral("pass1234"));
    // Logs in with exactly this record (name, password, the login reply's fields and the
    // avatar), through the account state's login event.
    void logInAs(const Session& record);
    // A fresh login with the current record changed by edit: how a test sets figures.
    void changeAccount(const std::function<void(Session&)>& edit);
    // The login reply text that carries a record's fields.
    static QString loginReplyFor(const Session& s);

    // Waits until no exchange is outstanding: every request has been answered and handed
    // back to the handler that awaited it.
    bool waitIdle(int timeoutMs = 10000);

private:
    TestPlatform m_platform;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
};
