/*
 * Picks one of three sign-in texts from the flags, each with its own label width. When the amount
 * is not positive, it shows "0" and disables claiming.
 */
#include "session/core/SignInLine.h"

#include "protocol/Amount.h"
#include "session/core/Session.h"

namespace {

const QString Opening = QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，");

} // namespace

SignInLine SignInLine::of(bool available, bool signedInToday, bool autoSignIn,
                          const QString& amount)
{
    SignInLine line;
    // Signed in today wins over auto mode, and canClaim keeps its false default here.
    if (available && signedInToday) {
        line.text = Opening + (autoSignIn ? QStringLiteral("您今日已自动签到领取")
                                          : QStringLiteral("您今日已手动签到领取"));
        line.textWidth = 460;
    } else if (available && autoSignIn) {
        line.text = Opening + QStringLiteral("今日9点前将自动签到领取");
        line.textWidth = 471;
    } else {
        line.text = Opening + QStringLiteral("您当前共可手动签到领取");
        line.textWidth = 465;
        // Only this manual branch can enable the button, and only when sign-in is available.
        line.canClaim = available;
    }
    line.amount = amount;
    // Nothing to claim: the amount reads 0 and there is nothing to press.
    if (!Amount::greater(Amount::readDecimal(amount), 0.0)) {
        line.amount = QStringLiteral("0");
        line.canClaim = false;
    }
    return line;
}

SignInLine SignInLine::of(const Session& s)
{
    return of(s.signInAvailable, s.signedInToday, s.autoSignIn, s.signInAmount);
}
