/*
 * Clears the signed-in flag and shows the login view. Where those views exist, it focuses the
 * login view's default button and re-enables the user-center avatar.
 */
#include "membership/ForcedRelogin.h"

#include "session/LoginView.h"
#include "session/Session.h"
#include "shell/AvatarPicture.h"
#include "shell/Shell.h"
#include "shell/UserCenterPanel.h"

#include <QPushButton>

void ForcedRelogin::run(Shell& shell, Session& session)
{
    session.loggedIn = false;
    shell.showLoginView();
    if (auto* login = shell.view<LoginView>())
        login->defaultButton()->setFocus();
    if (auto* panel = shell.view<UserCenterPanel>())
        panel->avatar()->setEnabled(true);
}
