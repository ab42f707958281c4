#pragma once

#include "usercentre/FramedWindow.h"
#include "usercentre/core/SignInModeState.h"

#include <qcoro/qcorotask.h>

class AppContext;
class KitButton;
class KitLabel;
class Shell;

// The sign-in mode: automatic (the service credits the reward itself) or manual. Not
// modal, owned by the main window, created on each opening and destroyed when closed.
class AutoSignInDialog : public FramedWindow
{
    Q_OBJECT
public:
    static constexpr QSize Size{296, 184};

    AutoSignInDialog(AppContext& context, Shell& shell);

    const SignInModeState& state() const { return m_state; }

    // "手动" sends false, "自动" true.
    QCoro::Task<> setMode(bool automatic);
    // After a mode change: the buttons, the status line and the sign-in line of the views.
    void showSignInState();

private:
    KitButton* modeButton(const QString& caption, const QString& name, int left);
    void apply(const SignInModeState& state);

    AppContext& m_context;
    Shell& m_shell;
    KitLabel* m_name = nullptr;
    KitLabel* m_status = nullptr;
    KitButton* m_automatic = nullptr;
    KitButton* m_manual = nullptr;
    SignInModeState m_state;
};
