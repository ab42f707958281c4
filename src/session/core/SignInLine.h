#pragma once

#include <QString>

struct Session;

// The sign-in line of the funds summary and the state of the sign-in button, worked out
// from the sign-in flags and today's amount.
struct SignInLine
{
    QString text;          // the status text
    int textWidth = 0;     // width of the text label, in pixels
    bool canClaim = false; // the sign-in button is enabled
    QString amount;        // the amount as shown (and kept in the session)

    static QString amountSuffix() { return QStringLiteral(" 信用点/元"); }
    QString amountText() const { return amount + amountSuffix(); }

    static SignInLine of(bool available, bool signedInToday, bool autoSignIn,
                         const QString& amount);
    static SignInLine of(const Session& session);
};
