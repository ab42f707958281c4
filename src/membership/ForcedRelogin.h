#pragma once

class Shell;
struct Session;

// After a level has been opened or raised: the account is signed out locally so that the
// next login loads the new level. No sign-out exchange, the session's fields stay and the
// views keep their signed-in form until that login overwrites them.
class ForcedRelogin
{
public:
    static void run(Shell& shell, Session& session);
};
