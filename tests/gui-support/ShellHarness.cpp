/*
 * Builds a whole main window over a real AppContext for view tests, with message boxes caught by
 * MessageBoxHook and the user's settings kept in Qt's test-mode folder. The constructor fills an
 * AppConfig with the service and file addresses and points all five outside origins at one
 * address, then builds the context and a window on it. The login helpers build a Session record
 * and go through logInAs, which feeds the account state a login reply made by loginReplyFor, so no
 * exchange is needed. logInWithForm instead drives the real login form. waitIdle polls the
 * transport's in-flight count, and the destructor uses it before tearing down the window and then
 * the context.
 */
#include "ShellHarness.h"

#include "batch/core/BatchJournal.h"

#include <QFile>

#include "WidgetLookup.h"
#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/RequestFrame.h"
#include "protocol/ServiceClient.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/MessageBoxHook.h"

#include <QLineEdit>

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Removes the whole AppConfigLocation folder. Once test mode is on, that folder is Qt's test
// folder.
void clearUserSettings()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

} // namespace

ShellHarness::ShellHarness(const QString& serviceBaseUrl, const QString& fileBaseUrl,
                           const QString& outsideOrigin)
{
    // The hook is switched on and emptied before the window exists, so every box from construction
    // onward is recorded from an empty list.
    MessageBoxHook::enable(true);
    MessageBoxHook::clear();
    // The user's settings (colours, the remembered account, the file dialogs' folder) go to
    // Qt's test folder, never to the real one; what a crashed earlier run left there goes once.
    QStandardPaths::setTestModeEnabled(true);
    // A function-local static is initialised once per process, so only the first harness wipes
    // what an earlier crashed run left. The comma expression calls the function and yields true.
    // Later harnesses rely on the destructor's wipe.
    static const bool cleared = (clearUserSettings(), true);
    Q_UNUSED(cleared);
    AppConfig config;
    config.serviceBaseUrl = serviceBaseUrl;
    // With no file address the service address is used, so a test with one fixture serves both
    // kinds of request.
    config.fileBaseUrl = fileBaseUrl.isEmpty() ? serviceBaseUrl : fileBaseUrl;
    // With no outside origin given, all five origins go to a fixed loopback address, so no lookup
    // leaves the machine.
    const QString outside =
        outsideOrigin.isEmpty() ? QStringLiteral("http://127.0.0.1:9") : outsideOrigin;
    config.mobileInfoOrigin = outside;
    config.qqPortraitOrigin = outside;
    config.idInfoOrigin = outside;
    config.siteOrigin = outside;
    config.toolsOrigin = outside;
    m_context = std::make_unique<AppContext>(config);
    // The window takes the context by reference, so the context must be built first.
    m_window = std::make_unique<MainWindow>(*m_context);
    m_window->show();
    m_window->showLoginView();
}

ShellHarness::~ShellHarness()
{
    // An exchange a test started and did not wait for still ends before the window goes, so
    // the handler awaiting it finishes instead of being left suspended.
    waitIdle();
    // The window goes before the context because it was built on a reference to it.
    m_window.reset();
    m_context.reset();
    MessageBoxHook::clear();
    // The settings go with the harness, so a test that writes them before creating its window
    // starts from only what it wrote.
    clearUserSettings();
}

bool ShellHarness::logInWithForm(const QString& userName, const QString& password)
{
    // named() ends the test if a field is missing or duplicated, so a renamed control fails loudly
    // here.
    LoginView* login = m_window->view<LoginView>();
    named<QLineEdit>(login, "accountEdit")->setText(userName);
    named<QLineEdit>(login, "passwordEdit")->setText(password);
    named<KitButton>(login, "loginButton")->click();
    // Waits up to 20 s for the session to report logged in, then for the follow-up exchanges to
    // end. The && skips the second wait when login timed out. Either timeout gives false.
    return QTest::qWaitFor([this] { return m_context->session().loggedIn; }, 20000) && waitIdle();
}

void ShellHarness::logInLocally(const QString& userName, const QString& level)
{
    // The current session is copied, so every field not set here keeps its present value. The
    // password matches logInWithForm's default.
    Session record = m_context->session();
    record.userName = userName;
    record.loginPassword = QStringLiteral("pass1234");
    record.level = level;
    logInAs(record);
}

void ShellHarness::logInAs(const Session& record)
{
    // The account starts with no journal of an earlier test's orders: an order left there
    // without an answer would be looked for, and would hold back an order of the same look.
    QFile::remove(BatchJournal::fileOf(record.userName));
    // The reply goes through ReplyFields, so the record takes the same parsing path as a real
    // login reply.
    m_context->account().logIn(record.userName, record.loginPassword,
                               ReplyFields(loginReplyFor(record)), record.avatarImage);
    m_window->showLoggedInHome();
}

void ShellHarness::changeAccount(const std::function<void(Session&)>& edit)
{
    Session record = m_context->session();
    edit(record);
    logInAs(record);
}

// Each field has a fixed position, joined by the frame separator. The leading field is the success
// word, and three positions stay empty. Doubles keep 8 decimals, so 99.5 becomes "99.50000000";
// flags become "1" or "0"; the sign-in count is a plain integer.
QString ShellHarness::loginReplyFor(const Session& s)
{
    auto number = [](double value) { return QString::number(value, 'f', 8); };
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    const QStringList fields = {QStringLiteral("成功"),
                                s.userName,
                                s.level,
                                number(s.fundsBalance),
                                number(s.frozenCredit),
                                number(s.withdrawingFunds),
                                number(s.creditBalance),
                                number(s.creditOutgoing),
                                s.realName,
                                s.phone,
                                s.bankName,
                                s.bankCardNumber,
                                QString(),
                                flag(s.signInAvailable),
                                QString(),
                                flag(s.toolsLocked),
                                flag(s.signedInToday),
                                flag(s.autoSignIn),
                                QString::number(s.signInCount),
                                number(s.signInIncome),
                                s.bankCardRemark,
                                s.withdrawalDueTime,
                                s.taskCodes,
                                s.taskCount,
                                s.pcShopUrl,
                                s.wapShopUrl,
                                s.androidAppUrl,
                                s.iosAppUrl,
                                s.signInAmount,
                                s.registeredOn,
                                s.signInStatAmount,
                                s.signInStatNote,
                                QString(),
                                s.moodText,
                                s.serviceContactName,
                                s.serviceContact};
    return fields.join(RequestFrame::separator());
}

bool ShellHarness::waitIdle(int timeoutMs)
{
    HttpTransport* transport = m_context->client()->transport();
    // qWaitFor keeps processing events while it polls, which is what lets replies be delivered and
    // handed back. It returns false when timeoutMs passes with requests still in flight.
    return QTest::qWaitFor([transport] { return transport->inFlight() == 0; }, timeoutMs);
}
