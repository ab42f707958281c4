#include "membership/ForcedRelogin.h"

#include "session/Session.h"
#include "shell/AvatarPicture.h"
#include "shell/Shell.h"
#include "shell/UserCenterPanel.h"

void ForcedRelogin::run(Shell& shell, Session& session)
{
    session.loggedIn = false;
    // Shows the login view with the focus on its default button, in place of the panel.
    shell.showLoginView();
    if (auto* panel = shell.view<UserCenterPanel>())
        panel->avatar()->setEnabled(true);
}
