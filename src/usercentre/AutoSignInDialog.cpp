/*
 * A framed dialog that lets the logged-in user choose automatic or manual daily sign-in. The
 * constructor lays out a header, name and status labels and two mode buttons, then applies the
 * opening state built from the session and the current hour. A click runs setMode, which checks
 * the feature gate and runs SignInModeExchange with the buttons handed to a BusyIndicator. It then
 * updates the account, tells the outcome and redraws from the session through showSignInState.
 * Every redraw goes through apply, which keeps m_state as the last state shown.
 */
#include "usercentre/AutoSignInDialog.h"

#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "usercentre/core/FeatureGates.h"
#include "usercentre/core/SignInModeExchange.h"

#include <QLabel>
#include <QPointer>

namespace {

const QSize ModeSize(96, 34);

} // namespace

AutoSignInDialog::AutoSignInDialog(AppContext& context, Shell& shell)
    : FramedWindow(shell.messageOwner(), Size, QStringLiteral("自动签到设置")), m_context(context),
      m_shell(shell)
{
    setObjectName(QStringLiteral("AutoSignInDialog"));
    setBorderColour(QColor(0, 112, 214));
    auto* header = new QLabel(this);
    header->setGeometry(0, 0, width(), 78);
    header->setPixmap(ArtLibrary::pixmap(QStringLiteral("signin_header"), header->size()));
    addCloseButton(true);

    const Session& s = context.session();
    m_name = new KitLabel(s.userName, Fonts::yahei(15, true), Qt::white, this);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setGeometry(16, 8, 240, 32);
    auto* clock = new QLabel(this);
    clock->setGeometry(16, 46, 16, 16);
    clock->setPixmap(ArtLibrary::pixmap(QStringLiteral("icon_clock"), clock->size()));
    m_status = new KitLabel(QString(), Fonts::yahei(13), Qt::white, this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setGeometry(38, 40, 250, 28);

    auto* setting =
        new KitLabel(QStringLiteral("签到设置"), Fonts::yahei(11, true), Colours::caption(), this);
    setting->setGeometry(16, 84, 80, 24);
    auto* hours = new KitLabel(QStringLiteral("该功能可用时间为10:00至22:00"), Fonts::yahei(9),
                               Colours::caption(), this);
    hours->setGeometry(100, 84, 186, 24);
    hours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The buttons have left edges at 16 and 124; each is 96 wide, which leaves a 12-pixel gap.
    m_automatic = modeButton(QStringLiteral("自动"), QStringLiteral("automaticButton"), 16);
    m_manual = modeButton(QStringLiteral("手动"), QStringLiteral("manualButton"), 124);
    connect(m_automatic, &KitButton::clicked, this, [this] { setMode(true); });
    connect(m_manual, &KitButton::clicked, this, [this] { setMode(false); });

    QColor hintColour = Colours::caption();
    hintColour.setAlpha(150);
    auto* hint = new KitLabel(QStringLiteral("自动签到设置后可每日定时自动领取签到收入"),
                              Fonts::yahei(9), hintColour, this);
    hint->setGeometry(16, 152, 270, 22);

    // The hour is read through PlatformActions, so a test's replacement can fix the clock. It goes
    // into SignInModeState::opening along with the session's level and sign-in fields.
    const int hour = PlatformActions::instance().now().time().hour();
    apply(SignInModeState::opening(s.level, s.autoSignIn, s.signedInToday, s.signInAmount, hour));
}

KitButton* AutoSignInDialog::modeButton(const QString& caption, const QString& name, int left)
{
    auto* button = new KitButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(QRect(QPoint(left, 112), ModeSize));
    button->setCaptionFont(Fonts::yahei(12));
    button->setCaptionColour(Colours::caption());
    button->setHandCursor(true);
    return button;
}

void AutoSignInDialog::apply(const SignInModeState& state)
{
    // setMode compares a click against m_state to skip the mode already in force, and
    // showSignInState carries its buttonsEnabled over.
    m_state = state;
    const QPixmap selected = ArtLibrary::pixmap(QStringLiteral("mode_selected"), ModeSize);
    const QPixmap plain = ArtLibrary::pixmap(QStringLiteral("mode_plain"), ModeSize);
    // Hovered or pressed, both show the selected picture. Disabled, the face they have,
    // faded by the kit (no picture of their own), so they never look usable.
    const QPixmap automaticFace = state.automaticSelected ? selected : plain;
    const QPixmap manualFace = state.manualSelected ? selected : plain;
    m_automatic->setPictures(automaticFace, selected, selected);
    m_manual->setPictures(manualFace, selected, selected);
    BusyIndicator::setRuleEnabled(m_automatic, state.buttonsEnabled);
    BusyIndicator::setRuleEnabled(m_manual, state.buttonsEnabled);
    m_status->setText(state.status);
}

QCoro::Task<> AutoSignInDialog::setMode(bool automatic)
{
    const Session& s = m_context.session();
    // The mode in force: nothing to do.
    if (!s.loggedIn || (automatic ? m_state.automaticSelected : m_state.manualSelected))
        co_return;
    QWidget* owner = m_shell.messageOwner();
    if (automatic && !FeatureGates::allows(FeatureGates::Operation::AutoSignInMode, s.level)) {
        MessageBox::warn(owner,
                         FeatureGates::gate(FeatureGates::Operation::AutoSignInMode).refusal);
        co_return;
    }
    BusyIndicator busy{m_automatic, m_manual};
    const QStringList fields =
        SignInModeExchange::requestFields(s.userName, s.loginPassword, automatic);
    AccountState& account = m_context.account();
    // The generation is taken before the await and passed to setSignInMode, which ties the change
    // to the login the request was sent under.
    const AccountState::Generation askedUnder = account.generation();
    // The dialog may be closed during the await. The QPointer is null then, and the checks after
    // the await stop before any member is touched.
    QPointer<AutoSignInDialog> self(this);
    const SignInModeOutcome outcome = co_await SignInModeExchange::run(*m_context.client(), fields);
    // The service has switched the mode: the account shows it at once, also when the
    // dialog was closed before the answer came.
    const bool set = !outcome.stale && outcome.kind == SignInModeOutcome::Kind::ModeSet;
    if (set)
        account.setSignInMode(askedUnder, automatic);
    if (!self)
        co_return;
    // Stale, refused and empty outcomes end here after their shared notice; only a reply to this
    // request reaches the success or refusal text below.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    if (set) {
        MessageBox::inform(owner, automatic ? QStringLiteral("自动签到设置成功")
                                            : QStringLiteral("手动签到设置成功"));
    } else {
        // Any other reply form is shown with the text it carried.
        MessageBox::warn(owner, outcome.text);
    }
    // Checked again after the box above, so the redraw runs only while the dialog still exists.
    if (self)
        showSignInState();
}

void AutoSignInDialog::showSignInState()
{
    const Session& s = m_context.session();
    // SignInModeState::of builds the state from the session fields alone, so the enabled setting
    // of the last state is copied in by hand.
    SignInModeState state = SignInModeState::of(s.autoSignIn, s.signedInToday, s.signInAmount);
    state.buttonsEnabled = m_state.buttonsEnabled;
    apply(state);
}
