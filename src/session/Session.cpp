/*
 * Fills the in-memory account record from a login or refresh reply by field position, and forgets
 * the identifying fields on sign-out. The two replies number their fields differently, so each
 * reader keeps its own map.
 */
#include "session/Session.h"

#include "protocol/ReplyFields.h"

void Session::readLoginReply(const ReplyFields& f)
{
    Level = f.text(3);
    FundsBalance = f.decimal(4);
    FrozenCredit = f.decimal(5);
    WithdrawingFunds = f.decimal(6);
    CreditBalance = f.decimal(7);
    CreditOutgoing = f.decimal(8);
    RealName = f.text(9);
    Phone = f.text(10);
    BankName = f.text(11);
    BankCardNumber = f.text(12);
    // Login fields 13 and 15 are skipped; the sign-in flags sit at 14, 16, 17 and 18.
    SignInAvailable = f.flag(14);
    ToolsLocked = f.flag(16);
    SignedInToday = f.flag(17);
    AutoSignIn = f.flag(18);
    SignInCount = f.whole(19);
    SignInIncome = f.decimal(20);
    BankCardRemark = f.text(21);
    WithdrawalDueTime = f.text(22);
    TaskCodes = f.text(23);
    TaskCount = f.text(24);
    PcShopUrl = f.text(25);
    WapShopUrl = f.text(26);
    AndroidAppUrl = f.text(27);
    IosAppUrl = f.text(28);
    SignInAmount = f.text(29);
    RegisteredOn = f.text(30);
    SignInStatAmount = f.text(31);
    SignInStatNote = f.text(32);
    ServiceContactName = f.text(35);
    ServiceContact = f.text(36);
}

void Session::readRefreshReply(const ReplyFields& f)
{
    Level = f.text(3);
    FundsBalance = f.decimal(4);
    FrozenCredit = f.decimal(5);
    WithdrawingFunds = f.decimal(6);
    CreditBalance = f.decimal(7);
    CreditOutgoing = f.decimal(8);
    // From field 9 on, the refresh numbering differs from the login's: the sign-in flag is 9, not
    // 14, and ToolsLocked is not refreshed.
    SignInAvailable = f.flag(9);
    SignedInToday = f.flag(11);
    AutoSignIn = f.flag(12);
    SignInCount = f.whole(13);
    SignInIncome = f.decimal(14);
    WithdrawalDueTime = f.text(15);
    SignInAmount = f.text(16);
}

void Session::signOut()
{
    LoggedIn = false;
    UserName.clear();
    LoginPassword.clear();
    Level.clear();
}
