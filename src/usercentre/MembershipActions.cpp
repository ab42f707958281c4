/*
 * Runs the daily sign-in claim and keeps one each of three windows at a time, tracked by QPointers
 * that empty when a window is deleted. replace closes the window held in a slot before showing its
 * successor, and a logout closes all three. The claim checks the session and the level gate and
 * holds the sign-in button busy during the exchange. It records a credited reward in the account
 * even if this object has gone, and only then shows boxes.
 */
#include "usercentre/MembershipActions.h"

#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/KitButton.h"
#include "ui/MessageBox.h"
#include "ui/ServiceNotices.h"
#include "usercentre/AutoSignInDialog.h"
#include "usercentre/ServiceContactWindow.h"
#include "usercentre/TasksDialog.h"
#include "usercentre/UserCenterPanel.h"
#include "usercentre/core/FeatureGates.h"
#include "usercentre/core/SignInClaimExchange.h"

#include <QPointer>

namespace {

// The old window is closed before the slot takes the new one, which is then shown and activated.
template <typename Window> void replace(QPointer<Window>& slot, Window* window)
{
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
    // The windows belong to the account that opened them.
    connect(&context.account(), &AccountState::loggedOut, this, [this] {
        // Casting to QWidget lets one list hold the three pointer types; empty slots are skipped.
        for (QWidget* window :
             {static_cast<QWidget*>(m_autoSignIn.data()), static_cast<QWidget*>(m_tasks.data()),
              static_cast<QWidget*>(m_contact.data())}) {
            if (window)
                window->close();
        }
    });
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
    const Session& s = m_context.session();
    if (!s.loggedIn)
        co_return;
    KitButton* button = m_shell.view<UserCenterPanel>()->signInButton();
    // A claim that the level does not allow, that was already made today, or that automatic
    // sign-in handles disables the button instead of sending.
    if (!FeatureGates::allows(FeatureGates::Operation::ClaimSignIn, s.level) || s.signedInToday ||
        s.autoSignIn) {
        BusyIndicator::setRuleEnabled(button, false);
        co_return;
    }
    // A second press while the claim is on its way would claim twice; the sign-in line
    // decides the button once the claim has been handled.
    BusyIndicator busy{button};
    const QStringList fields = SignInClaimExchange::requestFields(s.userName, s.loginPassword);
    AccountState& account = m_context.account();
    const AccountState::Generation askedUnder = account.generation();
    QPointer<MembershipActions> self(this);
    const SignInClaimOutcome outcome =
        co_await SignInClaimExchange::run(*m_context.client(), fields);
    // The reward is credited at the service: the account takes it before any box.
    const bool claimed = !outcome.stale && outcome.kind == SignInClaimOutcome::Kind::Claimed;
    // The generation taken before the request is passed along with the credited balance and
    // amount.
    if (claimed)
        account.recordClaim(askedUnder, outcome.creditBalance, outcome.amount);
    // When this object is gone, the reward is recorded but nothing is shown.
    if (!self)
        co_return;
    QWidget* owner = m_shell.messageOwner();
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    if (!claimed) {
        MessageBox::warn(owner, outcome.text);
        co_return;
    }
    // The receipt shows the amount and the credit time from the outcome, separated by blank lines.
    const QString text =
        QStringLiteral("领取金额：") + outcome.amount +
        QStringLiteral("\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功\r\n\r\n到账时间：") +
        outcome.creditedAt + QStringLiteral("\r\n");
    MessageBox::show(owner, text, MessageBox::Confirm, QStringLiteral("消息提示"),
                     MessageBox::NoIcon);
}

void MembershipActions::openAutoSignIn()
{
    if (!m_context.session().loggedIn)
        return;
    replace(m_autoSignIn, new AutoSignInDialog(m_context, m_shell));
}

void MembershipActions::openTasks()
{
    if (!m_context.session().loggedIn)
        return;
    // The tasks dialog gets only the session; the contact card also gets the shell's message
    // owner.
    replace(m_tasks, new TasksDialog(m_context.session()));
}

void MembershipActions::openServiceContact()
{
    if (!m_context.session().loggedIn)
        return;
    replace(m_contact, new ServiceContactWindow(m_context.session(), m_shell.messageOwner()));
}
