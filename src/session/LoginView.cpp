/*
 * Builds the login form over a background picture and runs a login from it. login checks both
 * boxes, sends the exchange and answers each failure kind with a message; only a success goes on
 * to completeLogin, which checks the echoed account, remembers it, gets the avatar and hands the
 * account to the context before the logged-in home is shown. Focus handling keeps Tab between the
 * two boxes and lets Enter in either box log in. Each await is followed by a QPointer check
 * because the view can be destroyed meanwhile.
 */
#include "session/LoginView.h"

#include "session/RecoverPasswordView.h"
#include "session/core/AppContext.h"
#include "session/core/LoginExchange.h"
#include "session/core/RememberedAccount.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/DrawnControlAccessible.h"
#include "ui/Fonts.h"
#include "ui/HeldPicture.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/PlaceholderRule.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/TabChain.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

// Left edge and width in pixels shared by the title, both boxes, the button and the link row, so
// they line up.
constexpr int FormLeft = 292;
constexpr int FormWidth = 303;
// Text colour handed to each box's PlaceholderRule.
const QColor FocusedText(96, 96, 96);

} // namespace

LoginView::LoginView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("LoginView"));
    m_background = new HeldPicture(QStringLiteral("login_background"), this);

    auto* title = new KitLabel(QStringLiteral("Vardelo系统 -- 登录"), Fonts::yahei(18),
                               QColor(128, 128, 128, 200), this);
    title->setObjectName(QStringLiteral("loginTitle"));
    title->setAlignment(Qt::AlignCenter);
    // Reaches 40 pixels past each side of the form, so the title is centred over it.
    title->setGeometry(FormLeft - 40, 62, FormWidth + 80, 44);

    // The boxes sit at y 128 and 182 and are 40 high, leaving 14 pixels between them.
    QFrame* accountFrame = framedField(QStringLiteral("accountFrame"),
                                       QStringLiteral("icon_account"), 128, &m_account);
    QFrame* passwordFrame = framedField(QStringLiteral("passwordFrame"),
                                        QStringLiteral("icon_password"), 182, &m_password);
    m_account->setObjectName(QStringLiteral("accountEdit"));
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    // The boolean is true for the password box only; each rule is parented to its box's frame.
    new PlaceholderRule(m_account, QStringLiteral("用户名"), FocusedText, false, accountFrame);
    new PlaceholderRule(m_password, QStringLiteral("登录密码"), FocusedText, true, passwordFrame);

    m_loginButton = new KitButton(QStringLiteral("登录系统"), this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setGeometry(FormLeft, 244, FormWidth, 32);
    m_loginButton->setCaptionFont(Fonts::yahei(13));
    m_loginButton->setCaptionColour(Qt::white);
    m_loginButton->setHandCursor(true);
    // Click focus only keeps the button out of the Tab order.
    m_loginButton->setFocusPolicy(Qt::ClickFocus);
    m_loginButton->setPictures(
        ArtLibrary::pixmap(QStringLiteral("button_login_normal"), QSize(FormWidth, 32)),
        ArtLibrary::pixmap(QStringLiteral("button_login_hover"), QSize(FormWidth, 32)),
        ArtLibrary::pixmap(QStringLiteral("button_login_pressed"), QSize(FormWidth, 32)));
    connect(m_loginButton, &KitButton::clicked, this, &LoginView::startLogin);

    m_defaultButton = new QPushButton(this);
    // It repeats "登录系统" for Enter in the boxes: a reader announces the login button once.
    // (Said before anything is set on it: the first change already asks for its interface.)
    DrawnControlAccessible::conceal(m_defaultButton);
    m_defaultButton->setObjectName(QStringLiteral("defaultLoginButton"));
    // A 16-pixel button just right of the login button, centred on it vertically: 252 + 8 = 260 =
    // 244 + 16.
    m_defaultButton->setGeometry(FormLeft + FormWidth + 6, 252, 16, 16);
    m_defaultButton->setFocusPolicy(Qt::ClickFocus);
    m_defaultButton->setToolTip(QStringLiteral("登录系统"));
    m_defaultButton->setAccessibleName(QStringLiteral("登录系统"));
    // Focus moves here first, so neither box holds focus when the login starts.
    connect(m_defaultButton, &QPushButton::clicked, this, [this] {
        m_defaultButton->setFocus();
        startLogin();
    });
    // Enter in either box presses the default button.
    for (QLineEdit* edit : {m_account, m_password})
        connect(edit, &QLineEdit::returnPressed, m_defaultButton, &QPushButton::click);

    auto* noAccount =
        new KitLabel(QStringLiteral("还没有账户?"), Fonts::yahei(10), QColor(128, 128, 128), this);
    noAccount->setGeometry(FormLeft, 290, 84, 22);
    m_registerLink =
        new KitLink(QStringLiteral("立即注册"), Fonts::yahei(10), Colours::highlight(), this);
    m_registerLink->setObjectName(QStringLiteral("registerLink"));
    m_registerLink->setGeometry(FormLeft + 84, 290, 70, 22);
    connect(m_registerLink, &KitLink::clicked, this, &LoginView::registerRequested);
    m_recoverLink =
        new KitLink(QStringLiteral("找回密码"), Fonts::yahei(10), Colours::highlight(), this);
    m_recoverLink->setObjectName(QStringLiteral("recoverLink"));
    m_recoverLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recoverLink->setGeometry(FormLeft + FormWidth - 70, 290, 70, 22);
    // The recovery dialog opens under the shell's message owner, not under this view.
    connect(m_recoverLink, &KitLink::clicked, this,
            [this] { RecoverPasswordView::open(this->context(), this->shell().messageOwner()); });

    // Reading order. Tab from either box goes to the other one (focusNextPrevChild); the links
    // are reached backwards from the boxes (Shift+Tab) or forwards from before the form.
    TabChain::set({m_account, m_password, m_registerLink, m_recoverLink});

    // The account that logged in last (its name only) waits for its password.
    if (const QString remembered = RememberedAccount::load(); !remembered.isEmpty()) {
        PlaceholderRule::of(m_account)->setValue(remembered);
        // The password box gets focus later, in showEvent, when the view is on screen.
        m_passwordFirst = true;
    }
}

void LoginView::showEvent(QShowEvent* event)
{
    ViewBase::showEvent(event);
    // exchange clears the flag, so only the first show after a remembered name is loaded moves
    // focus.
    if (std::exchange(m_passwordFirst, false))
        m_password->setFocus();
}

bool LoginView::focusNextPrevChild(bool next)
{
    // Tab takes the account and password boxes in turn.
    if (next && m_account->hasFocus()) {
        m_password->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (next && m_password->hasFocus()) {
        m_account->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Shift+Tab and focus anywhere else follow the base class's order.
    return ViewBase::focusNextPrevChild(next);
}

// Puts a newly registered name in the account box with the cursor at its end; focus moves only if
// the view is already shown.
void LoginView::takeRegisteredName(const QString& name)
{
    PlaceholderRule::of(m_account)->setValue(name);
    m_account->setCursorPosition(int(name.size()));
    if (isVisible())
        m_account->setFocus();
}

// Builds a 40-pixel-high frame at the given y with a 20×20 icon and a frameless box to its right,
// handing the box back through edit; the box spans from x 38 to 8 pixels short of the frame's
// right edge.
QFrame* LoginView::framedField(const QString& name, const QString& iconName, int top,
                               QLineEdit** edit)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setGeometry(FormLeft, top, FormWidth, 40);
    auto* icon = new QLabel(frame);
    icon->setPixmap(ArtLibrary::pixmap(iconName, QSize(20, 20)));
    icon->setGeometry(10, 10, 20, 20);
    *edit = new QLineEdit(frame);
    (*edit)->setFrame(false);
    (*edit)->setFont(Fonts::yahei(12));
    (*edit)->setGeometry(38, 4, FormWidth - 46, 32);
    return frame;
}

void LoginView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The held picture is scaled over the whole view.
    painter.drawPixmap(rect(), m_background->pixmap());
}

void LoginView::startLogin()
{
    // The returned task is not awaited; the slot starts the coroutine and returns at its first
    // suspension.
    login();
}

void LoginView::clearPasswordAndFocus()
{
    m_password->clear();
    m_password->setFocus();
}

QCoro::Task<> LoginView::login()
{
    // A box that PlaceholderRule reports as missing gets focus and nothing is sent; the account is
    // checked first.
    if (PlaceholderRule::isMissing(m_account)) {
        m_account->setFocus();
        co_return;
    }
    if (PlaceholderRule::isMissing(m_password)) {
        m_password->setFocus();
        co_return;
    }
    // The view can be destroyed while the call is awaited; self turns null then.
    QPointer<LoginView> self(this);
    // Given both buttons; it lives until login returns, through the call and any message box.
    BusyIndicator busy{m_loginButton, m_defaultButton};
    // Read before the await, so edits during the call don't change what completeLogin compares and
    // stores.
    const QString account = m_account->text();
    const QString password = m_password->text();
    const QStringList fields =
        LoginExchange::requestFields(account, password, context().config.clientVersion);
    const LoginOutcome outcome = co_await LoginExchange::run(*context().client(), fields);
    if (!self)
        co_return;

    QWidget* owner = shell().messageOwner();
    const QString failed = QStringLiteral("登录失败");
    // Returns true when the shared handling has settled the outcome; the switch covers what it
    // leaves.
    if (ServiceNotices::settleShared(owner, outcome, ServiceNotices::FailureBox::kit(failed)))
        co_return;
    switch (outcome.kind) {
    // Left without any further message here.
    case LoginOutcome::Kind::Refused:
    case LoginOutcome::Kind::NetworkFailure:
        co_return;
    case LoginOutcome::Kind::WrongVersion:
        MessageBox::show(owner, QStringLiteral("版本不正确，请到官方网站下载最新版本"),
                         MessageBox::Confirm, QString(), MessageBox::ErrorIcon);
        co_return;
    case LoginOutcome::Kind::WrongPassword:
        MessageBox::warn(owner, QStringLiteral("用户名或密码有误,请确认后重新登录"), failed);
        // Checked again, since the view may be gone once the message box returns.
        if (self)
            clearPasswordAndFocus();
        co_return;
    case LoginOutcome::Kind::Other:
        MessageBox::warn(owner, outcome.text, failed);
        if (self)
            clearPasswordAndFocus();
        co_return;
    case LoginOutcome::Kind::Success:
        break;
    }
    // Only Success reaches this point.
    co_await completeLogin(outcome, account, password);
}

QCoro::Task<> LoginView::completeLogin(const LoginOutcome& outcome, QString account,
                                       QString password)
{
    // Guards the avatar await the same way login guards its call.
    QPointer<LoginView> self(this);
    // Field 2 is the account the reply speaks for; a mismatch ends the whole process before
    // anything is stored.
    if (outcome.fields.text(2) != account) {
        // The service answered for another account: stop at once.
        PlatformActions::instance().endProcess();
        co_return;
    }
    // Stored before the avatar fetch, so it stays remembered even if this login is then dropped as
    // stale.
    RememberedAccount::store(account);
    QByteArray avatar;
    // Field 33 equal to "1" fetches the saved avatar from the file base URL; any other value uses
    // the bundled default picture.
    if (outcome.fields.text(33) == QLatin1String("1")) {
        const ServiceReply saved = co_await LoginExchange::fetchSavedAvatar(
            *context().client(), context().config.fileBaseUrl, account);
        // Another login meanwhile: this one is not made.
        if (!self || saved.stale)
            co_return;
        avatar = saved.bytes;
    } else {
        avatar = ArtLibrary::bytes(QStringLiteral("default_avatar.gif"));
    }

    // Both boxes are emptied; a box without focus gets its placeholder back, and a focused one
    // stays blank.
    m_account->clear();
    m_password->clear();
    for (QLineEdit* edit : {m_account, m_password}) {
        if (!edit->hasFocus())
            PlaceholderRule::of(edit)->restore();
    }

    // Every view follows the account state: the fill, then the logged-in forms.
    context().account().logIn(account, password, outcome.fields, avatar);
    // Shown only after the context's account has switched to the new login.
    shell().showLoggedInHome();
}
