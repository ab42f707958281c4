/*
 * Builds what the sign-in mode dialog shows. opening applies the OpenAutoSignIn gate and the
 * allowed hours; of only sets the mode pictures and the status line, and opening reuses it for a
 * level that passes the gate.
 */
#include "usercentre/core/SignInModeState.h"

#include "usercentre/core/FeatureGates.h"

SignInModeState SignInModeState::of(bool autoSignIn, bool signedInToday, const QString& amount)
{
    SignInModeState state;
    state.automaticSelected = autoSignIn;
    state.manualSelected = !autoSignIn;
    const QString taken = signedInToday ? QStringLiteral("今日已") : QStringLiteral("今日待");
    const QString how =
        autoSignIn ? QStringLiteral("自动签到领取 ") : QStringLiteral("手动签到领取 ");
    // Auto off, signed in today and amount 0.5 give 今日已手动签到领取 0.5 元.
    state.status = taken + how + amount + QStringLiteral(" 元");
    return state;
}

SignInModeState SignInModeState::opening(const QString& level, bool autoSignIn, bool signedInToday,
                                         const QString& amount, int hour)
{
    SignInModeState state;
    if (!FeatureGates::allows(FeatureGates::Operation::OpenAutoSignIn, level)) {
        // Only reachable past the gate of the dialog's entries.
        state.automaticSelected = state.manualSelected = true;
        state.buttonsEnabled = false;
        state.status = QStringLiteral("您当前没有相关功能权限");
    } else {
        state = of(autoSignIn, signedInToday, amount);
    }
    // Runs after either branch, since of resets buttonsEnabled to true. Hour 9 or 22 disables the
    // buttons; hours 10 to 21 leave them as set.
    if (hour < FirstHour || hour > LastHour)
        state.buttonsEnabled = false;
    return state;
}
