/*
 * Copies reply fields into the session by fixed position. The login reply fills nearly every
 * figure and detail. The refresh reply fills only the figures and the sign-in state, at other
 * positions.
 */
#include "session/core/Session.h"

#include "protocol/ReplyFields.h"

void Session::readLoginReply(const ReplyFields& f)
{
    // Fields 1 and 2 are skipped, so userName, loginPassword and loggedIn are left as they were.
    level = f.text(3);
    fundsBalance = f.decimal(4);
    frozenCredit = f.decimal(5);
    withdrawingFunds = f.decimal(6);
    creditBalance = f.decimal(7);
    creditOutgoing = f.decimal(8);
    realName = f.text(9);
    phone = f.text(10);
    bankName = f.text(11);
    bankCardNumber = f.text(12);
    // Positions 13, 15 and 33 are not read; 33 is the avatar flag.
    signInAvailable = f.flag(14);
    toolsLocked = f.flag(16);
    signedInToday = f.flag(17);
    autoSignIn = f.flag(18);
    signInCount = f.whole(19);
    signInIncome = f.decimal(20);
    bankCardRemark = f.text(21);
    withdrawalDueTime = f.text(22);
    taskCodes = f.text(23);
    taskCount = f.text(24);
    pcShopUrl = f.text(25);
    wapShopUrl = f.text(26);
    androidAppUrl = f.text(27);
    iosAppUrl = f.text(28);
    signInAmount = f.text(29);
    registeredOn = f.text(30);
    signInStatAmount = f.text(31);
    signInStatNote = f.text(32);
    moodText = f.text(34);
    serviceContactName = f.text(35);
    serviceContact = f.text(36);
}

void Session::readRefreshReply(const ReplyFields& f)
{
    level = f.text(3);
    fundsBalance = f.decimal(4);
    frozenCredit = f.decimal(5);
    withdrawingFunds = f.decimal(6);
    creditBalance = f.decimal(7);
    creditOutgoing = f.decimal(8);
    // Sign-in availability is field 9 here but 14 in the login reply. Members the refresh does not
    // carry keep their old values.
    signInAvailable = f.flag(9);
    signedInToday = f.flag(11);
    autoSignIn = f.flag(12);
    signInCount = f.whole(13);
    signInIncome = f.decimal(14);
    withdrawalDueTime = f.text(15);
    signInAmount = f.text(16);
}
