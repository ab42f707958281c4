/*
 * Opens the membership windows and runs the daily sign-in claim for the logged-in session. Each
 * window kind has one QPointer slot, and replace closes the window still tracked there before
 * showing the new one. The claim checks the gates and keeps the sign-in button busy across the
 * service call. On success it writes the credited figures into the session and then refills the
 * session views from it.
 */
#include "membership/MembershipActions.h"

#include "membership/AutoSignInDialog.h"
#include "membership/FeatureGates.h"
#include "membership/ServiceContactWindow.h"
#include "membership/SignInClaimExchange.h"
#include "membership/TasksDialog.h"
#include "session/AppContext.h"
#include "shell/SessionViews.h"
#include "shell/Shell.h"
#include "shell/UserCenterPanel.h"
#include "ui/BusyIndicator.h"
#include "ui/KitButton.h"
#include "ui/MessageBox.h"
#include "ui/ServiceNotices.h"

#include <QPointer>

#include <optional>

namespace {

template <typename Window> void replace(QPointer<Window>& slot, Window* window)
{
    // A QPointer reads null once its window has been destroyed, so only a window that still exists
    // is closed.
    if (slot)
        slot->close();
    slot = window;
    window->show();
    window->activateWindow();
}

} // namespace

MembershipActions::MembershipActions(AppContext& context, Shell& shell, QObject* parent)
    : QObject(parent), m_context(context), m_shell(shell)
{
}

AutoSignInDialog* MembershipActions::autoSignInDialog() const
{
    return m_autoSignIn;
}

TasksDialog* MembershipActions::tasksDialog() const
{
    return m_tasks;
}

ServiceContactWindow* MembershipActions::serviceContactWindow() const
{
    return m_contact;
}

QCoro::Task<> MembershipActions::claimSignIn()
{
    Session& s = m_context.session;
    if (!s.loggedIn)
        co_return;
    KitButton* button = m_shell.view<UserCenterPanel>()->signInButton();
    // If the level's gate refuses, the claim was already made today, or automatic sign-in is on,
    // the button is disabled and nothing is sent.
    if (!FeatureGates::allows(FeatureGates::Operation::ClaimSignIn, s.level) || s.signedInToday ||
        s.autoSignIn) {
        button->setEnabled(false);
        co_return;
    }
    // A second press while the claim is on its way would claim twice.
    std::optional<BusyIndicator> busy;
    // Held in an optional so it can be released before the views are refilled, not at the end of
    // the coroutine.
    busy.emplace(std::initializer_list<QWidget*>{button});
    const QStringList fields = SignInClaimExchange::requestFields(s.userName, s.loginPassword);
    // This object may be destroyed while the call is awaited, so self is checked before any member
    // is used again.
    QPointer<MembershipActions> self(this);
    const SignInClaimOutcome outcome =
        co_await SignInClaimExchange::run(*m_context.client(), fields);
    if (!self)
        co_return;
    QWidget* owner = m_shell.messageOwner();
    // When the shared notice handling takes the outcome, the claim ends there.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    if (outcome.kind != SignInClaimOutcome::Kind::Claimed) {
        MessageBox::warn(owner, outcome.text);
        co_return;
    }
    // The receipt lines are separated by CRLF pairs; the amount and the credit time come from the
    // reply.
    const QString text =
        QStringLiteral("领取金额：") + outcome.amount +
        QStringLiteral("\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功\r\n\r\n到账时间：") +
        outcome.creditedAt + QStringLiteral("\r\n");
    MessageBox::show(owner, text, MessageBox::Confirm, QStringLiteral("消息提示"),
                     MessageBox::NoIcon);
    // The session takes the reply's credit balance and amount only after the receipt has been
    // shown.
    s.creditBalance = outcome.creditBalance;
    s.signedInToday = true;
    s.signInAmount = outcome.amount;
    // The projection decides the button from here on.
    busy.reset();
    m_shell.sessionViews().fillSessionViews();
}

void MembershipActions::openAutoSignIn()
{
    if (!m_context.session.loggedIn)
        return;
    // Each call builds a new window, even when one is already open.
    replace(m_autoSignIn, new AutoSignInDialog(m_context, m_shell));
}

void MembershipActions::openTasks()
{
    if (!m_context.session.loggedIn)
        return;
    replace(m_tasks, new TasksDialog(m_context.session));
}

void MembershipActions::openServiceContact()
{
    if (!m_context.session.loggedIn)
        return;
    replace(m_contact, new ServiceContactWindow(m_context.session, m_shell.messageOwner()));
}
