#pragma once

#include <QString>

// What the sign-in mode dialog shows: which mode button shows the selected picture,
// whether the buttons take presses, and the status line of its header.
struct SignInModeState
{
    bool automaticSelected = false;
    bool manualSelected = false;
    bool buttonsEnabled = true;
    QString status;

    // First hour and last hour (inclusive) in which the mode may be changed.
    static constexpr int FirstHour = 10;
    static constexpr int LastHour = 21;

    // When the dialog opens: the level and the hour of the local clock count.
    static SignInModeState opening(const QString& level, bool autoSignIn, bool signedInToday,
                                   const QString& amount, int hour);
    // After a mode change: the mode and the status only.
    static SignInModeState of(bool autoSignIn, bool signedInToday, const QString& amount);
};
