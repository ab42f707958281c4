/*
 * Builds the user-centre's left column and the avatar menu, and turns their clicks into account
 * actions. The constructor creates every widget once; the fill methods and switchLoggedIn, which
 * the shell wires to the account state, then update those widgets from session(). Refresh and
 * logout are coroutines that send an exchange through the context's client, take the account
 * state's generation before they wait and check the outcome against the account when the reply
 * arrives. The panel filters its side buttons' events so that their caption colour follows their
 * enabled state. The level, password and privileges buttons open views through the shell, and only
 * while logged in.
 */
#include "usercentre/UserCenterPanel.h"

#include "account/AvatarPicture.h"
#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppContext.h"
#include "session/core/LogoutExchange.h"
#include "session/core/RefreshExchange.h"
#include "session/core/SignInLine.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/GateNotice.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitPanel.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "usercentre/ChangePasswordView.h"
#include "usercentre/OpenServiceView.h"
#include "usercentre/PrivilegesView.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/core/AccountLevel.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// A disabled side button shows its normal skin faded.
QPixmap faded(const QPixmap& picture)
{
    // The copy keeps the source's size and device pixel ratio, so drawing at 0,0 covers it
    // exactly. It starts transparent so that the painting at 55% opacity leaves the translucent
    // areas see-through.
    QPixmap result(picture.size());
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(0.55);
    painter.drawPixmap(0, 0, picture);
    return result;
}

// The caption colour that eventFilter gives a side button while it is disabled.
const QColor DisabledCaption(176, 176, 176);

} // namespace

UserCenterPanel::UserCenterPanel(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("UserCenterPanel"));
    // The column is built before the menu; the menu is only reached through the avatar's click,
    // which checks the login first.
    createColumn();
    createMenu();
}

void UserCenterPanel::createColumn()
{
    auto* background = new KitPanel(this);
    background->setObjectName(QStringLiteral("userCenterBackground"));
    // The background covers the full column, ColumnWidth by 477, and its picture is scaled to that
    // same size.
    background->setGeometry(0, 0, ColumnWidth, 477);
    background->setColours(QColor(249, 249, 249), QColor(236, 236, 236));
    background->setPicture(
        ArtLibrary::pixmap(QStringLiteral("usercenter_background"), QSize(ColumnWidth, 477)));

    auto* caption = new KitLabel(QStringLiteral("Vardelo - 个人中心"), Fonts::yahei(10),
                                 Colours::caption(), this);
    caption->setObjectName(QStringLiteral("userCenterCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 10, ColumnWidth, 24);

    m_avatar = new AvatarPicture(this);
    m_avatar->setObjectName(QStringLiteral("userCenterAvatar"));
    m_avatar->setGeometry(43, 45, 100, 100);
    m_avatar->setAccessibleName(QStringLiteral("头像"));
    m_avatar->setAccessibleDescription(QStringLiteral("用户信息、更换头像、我的客服、注销登录"));
    m_avatar->setPictureBytes(ArtLibrary::bytes(QStringLiteral("default_avatar.gif")));
    // A click on the avatar calls openMenu, which ignores it while logged out.
    connect(m_avatar, &AvatarPicture::clicked, this, &UserCenterPanel::openMenu);

    // The label starts with the logged-out text; fillName replaces it with the account's user
    // name.
    m_name = new KitLabel(loggedOutName(), Fonts::yahei(13, true), QColor(64, 64, 64), this);
    m_name->setObjectName(QStringLiteral("userCenterName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setGeometry(0, 154, ColumnWidth, 30);

    auto* note = new KitLabel(QStringLiteral("经检测当前登录环境安全"), Fonts::yahei(12),
                              Colours::caption(), this);
    note->setObjectName(QStringLiteral("securityNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(0, 188, ColumnWidth, 28);

    // Side buttons sit 53 px apart (tops 235, 288 and 341), and each is 50 high, which leaves a 3
    // px gap between them.
    m_signIn = sideButton(QStringLiteral("签 到"), QStringLiteral("signInButton"), 235);
    m_refresh = sideButton(QStringLiteral("刷 新"), QStringLiteral("refreshButton"), 288);
    m_tasks = sideButton(QStringLiteral("任 务"), QStringLiteral("tasksButton"), 341);
    connect(m_signIn, &KitButton::clicked, this, &UserCenterPanel::signInRequested);
    // A lambda, so refresh runs with its default cause, User. The task it returns is not awaited
    // here.
    connect(m_refresh, &KitButton::clicked, this, [this] { refresh(); });
    connect(m_tasks, &KitButton::clicked, this, &UserCenterPanel::tasksRequested);

    // Picture buttons sit on one row at top 408, at lefts 5, 65 and 125; each is 55 wide, which
    // leaves 5 px between them.
    m_changePassword =
        pictureButton(QStringLiteral("panel_password"), QStringLiteral("changePasswordButton"), 5);
    m_level = pictureButton(QStringLiteral("panel_level"), QStringLiteral("levelButton"), 65);
    m_privileges =
        pictureButton(QStringLiteral("panel_privileges"), QStringLiteral("privilegesButton"), 125);
    m_changePassword->setPurpose(QStringLiteral("修改密码"));
    m_level->setPurpose(QStringLiteral("升级"), QStringLiteral("开通或升级账户级别"));
    m_privileges->setPurpose(QStringLiteral("特权"), QStringLiteral("查看账户级别的特权"));
    connect(m_changePassword, &KitButton::clicked, this, &UserCenterPanel::showChangePassword);
    connect(m_level, &KitButton::clicked, this, &UserCenterPanel::openOrUpgrade);
    connect(m_privileges, &KitButton::clicked, this, &UserCenterPanel::showPrivileges);
}

KitButton* UserCenterPanel::sideButton(const QString& caption, const QString& name, int top)
{
    // Read when the panel is created, like every skin file.
    static const QString normal = QStringLiteral("btn_highlight1.png");
    static const QString hover = QStringLiteral("btn_highlight.png");
    static const QString pressed = QStringLiteral("btn_down.png");
    auto* button = new KitButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(3, top, 175, 50);
    button->setCaptionFont(Fonts::yahei(15));
    button->setCaptionColour(Colours::caption());
    button->setHandCursor(true);
    // Reached by Tab; a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // The normal face is kept in a variable because the fourth, disabled picture is derived from
    // it by faded.
    const QPixmap normalFace =
        ArtLibrary::skin(normal, QSize(175, 50), QStringLiteral("skin_side_normal"));
    button->setPictures(
        normalFace, ArtLibrary::skin(hover, QSize(175, 50), QStringLiteral("skin_side_hover")),
        ArtLibrary::skin(pressed, QSize(175, 50), QStringLiteral("skin_side_pressed")),
        faded(normalFace));
    // The caption greys out with the button, whoever disables it.
    button->installEventFilter(this);
    return button;
}

KitButton* UserCenterPanel::pictureButton(const QString& picture, const QString& name, int left)
{
    const QSize size(55, 66);
    auto* button = new KitButton(QString(), this);
    button->setObjectName(name);
    button->setGeometry(left, 408, size.width(), size.height());
    button->setHandCursor(true);
    // Reached by Tab; a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // The hover picture also serves as the pressed one; no disabled picture is given to these
    // buttons.
    const QPixmap hover = ArtLibrary::pixmap(picture + QStringLiteral("_hover"), size);
    button->setPictures(ArtLibrary::pixmap(picture, size), hover, hover);
    return button;
}

bool UserCenterPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the side buttons install this filter. The cast also guards any other watched object,
    // and every event still goes on to ViewBase::eventFilter, so none is consumed here.
    if (event->type() == QEvent::EnabledChange) {
        if (auto* button = qobject_cast<KitButton*>(watched))
            button->setCaptionColour(button->isEnabled() ? Colours::caption() : DisabledCaption);
    }
    return ViewBase::eventFilter(watched, event);
}

void UserCenterPanel::createMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("userCenterMenu"));
    m_menu->setFont(Fonts::yahei(10));
    m_menu->setStyleSheet(
        QStringLiteral("QMenu { background: #ffffff; border: 1px solid #d8d8d8; padding: 4px 0; }"
                       "QMenu::item { color: #606060; padding: 6px 28px; }"
                       "QMenu::item:selected { background: #0088ff; color: #ffffff; }"
                       "QMenu::item:disabled { color: #c0c0c0; }"
                       "QMenu::separator { height: 1px; background: #ececec; margin: 2px 8px; }"));
    // The four entries are separated by lines. Each has an object name, so other code can find it.
    m_myInfo = m_menu->addAction(QStringLiteral("用户信息"));
    m_myInfo->setObjectName(QStringLiteral("myInfoAction"));
    m_menu->addSeparator();
    m_changeAvatar = m_menu->addAction(QStringLiteral("更换头像"));
    m_changeAvatar->setObjectName(QStringLiteral("changeAvatarAction"));
    m_menu->addSeparator();
    m_serviceContact = m_menu->addAction(QStringLiteral("我的客服"));
    m_serviceContact->setObjectName(QStringLiteral("serviceContactAction"));
    // The service-contact entry starts with its BusyIndicator rule off; fillServiceContact later
    // sets it from the account level.
    BusyIndicator::setRuleEnabled(m_serviceContact, false);
    m_menu->addSeparator();
    m_logout = m_menu->addAction(QStringLiteral("注销登录"));
    m_logout->setObjectName(QStringLiteral("logoutAction"));

    connect(m_myInfo, &QAction::triggered, this, &UserCenterPanel::showMyInfo);
    connect(m_changeAvatar, &QAction::triggered, this, &UserCenterPanel::changeAvatarRequested);
    // The login is checked again when the entry fires, so the signal is only emitted for a
    // logged-in session.
    connect(m_serviceContact, &QAction::triggered, this, [this] {
        if (session().loggedIn)
            Q_EMIT serviceContactRequested();
    });
    // Queued, so the menu has closed before the confirmation box opens.
    connect(
        m_logout, &QAction::triggered, this, [this] { logout(); }, Qt::QueuedConnection);
}

void UserCenterPanel::showAvatar(const QByteArray& pictureBytes)
{
    m_avatar->setPictureBytes(pictureBytes);
}

void UserCenterPanel::showDefaultAvatar()
{
    m_avatar->setPictureBytes(ArtLibrary::bytes(QStringLiteral("default_avatar.gif")));
}

void UserCenterPanel::fillAvatar()
{
    // An account without a picture (or whose picture did not load) shows the built-in one,
    // never the previous account's.
    if (session().avatarImage.isEmpty())
        showDefaultAvatar();
    else
        showAvatar(session().avatarImage);
}

void UserCenterPanel::fillServiceContact()
{
    // The entry's rule follows the level: it is on for exactly the levels that FeatureGates allows
    // the service contact.
    BusyIndicator::setRuleEnabled(m_serviceContact,
                                  AccountLevel::hasServiceContact(session().level));
}

void UserCenterPanel::switchLoggedIn(bool loggedOut)
{
    // Only the logout direction acts here; after a login, the fill methods fill the widgets.
    if (!loggedOut)
        return;
    // The menu is hidden first, so that none of its entries can be chosen for the account that is
    // gone.
    m_menu->hide();
    BusyIndicator::setRuleEnabled(m_serviceContact, false);
    m_name->setText(loggedOutName());
    showDefaultAvatar();
    // Whatever request had the avatar, its menu opens again for the next account.
    BusyIndicator::setRuleEnabled(m_avatar, true);
    // Sign-in stays off until fillSignInButton finds a claim that can be made.
    BusyIndicator::setRuleEnabled(m_signIn, false);
}

void UserCenterPanel::openMenu()
{
    if (!session().loggedIn)
        return;
    // The menu pops up at the avatar's bottom-left corner, mapped to global coordinates.
    m_menu->popup(m_avatar->mapToGlobal(QPoint(0, m_avatar->height())));
}

void UserCenterPanel::fillSignInButton()
{
    const SignInLine line = SignInLine::of(session());
    // The sign-in button's rule is on only when the session's sign-in line reports a claim that
    // can be made.
    BusyIndicator::setRuleEnabled(m_signIn, line.canClaim);
}

void UserCenterPanel::fillName()
{
    m_name->setText(session().userName);
}

void UserCenterPanel::showMyInfo()
{
    const Session& s = session();
    // The last two digits are dropped and "**" stands in for them: "13812345678" shows as
    // "138123456**". The qMax keeps the length at 0 or more, so a phone shorter than 2 characters
    // shows only "**".
    const QString phone = s.phone.left(qMax<qsizetype>(0, s.phone.size() - 2));
    const QString text = QStringLiteral("姓名：") + s.realName + QStringLiteral("\r\n\r\n手机：") +
                         phone + QStringLiteral("**\r\n\r\n银行：") + s.bankName +
                         QStringLiteral("\r\n\r\n卡号：") + s.bankCardNumber +
                         QStringLiteral("\r\n");
    MessageBox::show(shell().messageOwner(), text, MessageBox::Confirm, QStringLiteral("我的信息"),
                     MessageBox::NoIcon);
}

namespace {

// Outside the coroutine: the logging macro's category object does not belong in its frame.
void logBackgroundRefresh(const char* what)
{
    qCInfo(lcService) << "background refresh" << what;
}

} // namespace

QCoro::Task<bool> UserCenterPanel::refresh(AccountState::RefreshCause cause)
{
    // While logged out, no request is sent and the result is false.
    if (!session().loggedIn)
        co_return false;
    const bool pressed = cause == AccountState::RefreshCause::User;
    // The panel may be destroyed during the await; the guard is tested right after it, before any
    // member is touched.
    QPointer<UserCenterPanel> self(this);
    // The user's refresh holds its button; a background one holds nothing the user sees.
    BusyIndicator busy{pressed ? static_cast<QWidget*>(m_refresh) : nullptr};
    AccountState& account = this->account();
    // The generation is taken before the request, so applyRefresh receives the one the request was
    // made under and not the one current when the reply comes.
    const AccountState::Generation askedUnder = account.generation();
    // The reply must name the account it was asked for.
    const QString userName = session().userName;
    const QStringList fields = RefreshExchange::requestFields(userName, session().loginPassword);
    const RefreshOutcome outcome =
        co_await RefreshExchange::run(*context().client(), fields, userName);
    // A destroyed panel returns false and touches nothing.
    if (!self)
        co_return false;
    using Kind = RefreshOutcome::Kind;
    // Nobody pressed anything: a failure is logged (the client has said why) and never
    // shown; the caller tries again later.
    if (!pressed && !outcome.stale &&
        (outcome.kind == Kind::NetworkFailure || outcome.kind == Kind::Refused)) {
        logBackgroundRefresh("failed; the figures stay as they were");
        co_return false;
    }
    // A true result means settleShared has already dealt with this outcome, so nothing more
    // happens. A background failure that is stale also reaches this call.
    if (ServiceNotices::settleShared(shell().messageOwner(), outcome))
        co_return false;
    switch (outcome.kind) {
    case Kind::Refused:
    case Kind::NetworkFailure:
        co_return false;
    case Kind::Ignored:
        if (!pressed)
            logBackgroundRefresh("answered without figures");
        co_return false;
    case Kind::OtherAccount:
        // The service answered for another account: stop at once.
        PlatformActions::instance().endProcess();
        co_return false;
    case Kind::Success:
        // Only a success changes the figures, and only through applyRefresh with the generation
        // taken earlier and the cause.
        account.applyRefresh(askedUnder, outcome.fields, cause);
        co_return true;
    }
    // Reached only for a kind value outside the listed enumerators.
    co_return false;
}

QCoro::Task<> UserCenterPanel::logout()
{
    // While logged out, the logout asks nothing and sends nothing.
    if (!session().loggedIn)
        co_return;
    // The account outlives the panel: it is logged out even if the window has closed.
    AccountState& state = account();
    // The generation is taken before the modal box opens, because the account may change while the
    // box waits for an answer.
    const AccountState::Generation askedUnder = state.generation();
    const int answer = MessageBox::show(
        shell().messageOwner(), QStringLiteral("确定注销当前登录账户吗？"),
        MessageBox::CancelConfirm, QStringLiteral("注销登录"), MessageBox::QuestionIcon);
    // Nothing is sent after a cancel, or when the account state has moved to another generation
    // since the box opened.
    if (answer != MessageBox::Confirmed || !state.isCurrent(askedUnder))
        co_return;
    // The avatar opens the menu that started the logout: it stays disabled until the
    // reply is handled, so a second logout cannot start meanwhile.
    BusyIndicator busy{m_avatar};
    const QStringList fields =
        LogoutExchange::requestFields(session().userName, session().loginPassword);
    const LogoutOutcome outcome = co_await LogoutExchange::run(*context().client(), fields);
    // Logging out always works here: the service keeps no login (every request carries
    // its credentials), so a refusal or no answer at all (a password changed elsewhere, no
    // network) still forgets the account. An answer that came back under another login
    // belongs to an account already gone.
    if (!outcome.stale)
        state.logOut();
}

void UserCenterPanel::openOrUpgrade()
{
    if (!session().loggedIn)
        return;
    // The route comes from the level text alone; see AccountLevel::upgradeRoute.
    switch (AccountLevel::upgradeRoute(session().level)) {
    case AccountLevel::UpgradeRoute::Highest: {
        // The level button is held while the notice is shown and released when busy leaves scope
        // at the return.
        BusyIndicator busy{m_level};
        GateNotice::show(shell().messageOwner(), FeatureGates::Operation::OpenOrUpgrade);
        return;
    }
    case AccountLevel::UpgradeRoute::OpenService:
        // The shell supplies the view of that type, and showView shows it in the panel's right
        // part.
        shell().showView(shell().view<OpenServiceView>());
        return;
    case AccountLevel::UpgradeRoute::Upgrade:
        shell().showView(shell().view<UpgradeView>());
        return;
    }
}

void UserCenterPanel::showChangePassword()
{
    // A click while logged out does nothing.
    if (session().loggedIn)
        shell().showView(shell().view<ChangePasswordView>());
}

void UserCenterPanel::showPrivileges()
{
    if (session().loggedIn)
        shell().showView(shell().view<PrivilegesView>());
}
