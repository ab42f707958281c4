#pragma once

#include "session/core/AccountState.h"
#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class AvatarPicture;
class KitButton;
class KitLabel;
class QAction;
class QMenu;

// The user-centre panel: on the left column the avatar with its menu, the account name,
// the sign-in, refresh and tasks buttons and the three picture buttons; the panel views
// (funds summary, privileges, opening, upgrade, password change) share its right part.
class UserCenterPanel : public ViewBase
{
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 180;

    UserCenterPanel(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The avatar picture, drawn on the panel's light background.
    void showAvatar(const QByteArray& pictureBytes);

    // What the panel shows of the account; the shell connects these to the account state.
    void fillAvatar();
    void fillServiceContact(); // the menu entry "我的客服", by level
    void fillSignInButton();
    void fillName();
    void switchLoggedIn(bool loggedOut);

    AvatarPicture* avatar() const { return m_avatar; }
    KitButton* signInButton() const { return m_signIn; }

    // The avatar's menu, opened below the avatar (logged in only).
    void openMenu();
    // "用户信息".
    void showMyInfo();
    // "刷 新": the account's figures from the service. The user's refresh also resets the
    // forms and tells its failures; a background one (the order follow-up, crossed
    // replies) changes the figures only and logs its failures. True when the figures came.
    QCoro::Task<bool> refresh(AccountState::RefreshCause cause = AccountState::RefreshCause::User);
    // "注销登录".
    QCoro::Task<> logout();
    // The level button (and the funds summary's "点击升级"): opening for the lowest level,
    // upgrade for the others, a notice for the highest.
    void openOrUpgrade();
    // The change-password and privileges buttons.
    void showChangePassword();
    void showPrivileges();

Q_SIGNALS:
    // Entries whose windows belong to other features; those features connect here.
    void signInRequested();         // "签 到"
    void tasksRequested();          // "任 务"
    void changeAvatarRequested();   // "更换头像"
    void serviceContactRequested(); // "我的客服", logged in only

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createColumn();
    void createMenu();
    KitButton* sideButton(const QString& caption, const QString& name, int top);
    KitButton* pictureButton(const QString& picture, const QString& name, int left);
    void showDefaultAvatar();
    // The name label's text before any login and after a logout.
    static QString loggedOutName() { return QStringLiteral("zh"); }

    AvatarPicture* m_avatar = nullptr;
    KitLabel* m_name = nullptr;
    KitButton* m_signIn = nullptr;
    KitButton* m_refresh = nullptr;
    KitButton* m_tasks = nullptr;
    KitButton* m_changePassword = nullptr;
    KitButton* m_level = nullptr;
    KitButton* m_privileges = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_myInfo = nullptr;
    QAction* m_changeAvatar = nullptr;
    QAction* m_serviceContact = nullptr;
    QAction* m_logout = nullptr;
};
