#pragma once

#include <QByteArray>
#include <QString>

class ReplyFields;

// The signed-in account, in memory only; one per process. Filled by the login, updated
// by the refresh and by every exchange that changes the account's figures.
struct Session
{
    bool LoggedIn = false;
    QString UserName;
    QString LoginPassword;
    QString Level;
    double FundsBalance = 0;
    double FrozenCredit = 0;
    double WithdrawingFunds = 0;
    double CreditBalance = 0;
    double CreditOutgoing = 0;
    QString RealName;
    QString Phone;
    QString BankName;
    QString BankCardNumber;
    bool SignInAvailable = false;
    bool ToolsLocked = false;
    bool SignedInToday = false;
    bool AutoSignIn = false;
    int SignInCount = 0;
    double SignInIncome = 0;
    QString BankCardRemark;
    QString WithdrawalDueTime;
    QString TaskCodes;
    QString TaskCount;
    QString PcShopUrl;
    QString WapShopUrl;
    QString AndroidAppUrl;
    QString IosAppUrl;
    QString SignInAmount;
    QString RegisteredOn;
    QString SignInStatAmount;
    QString SignInStatNote;
    QString ServiceContactName;
    QString ServiceContact;
    QByteArray AvatarImage;

    // Login reply fields 3 to 32, 35 and 36 (field 33, the avatar flag, and field 34,
    // the mood text, belong to the views).
    void readLoginReply(const ReplyFields& fields);
    // Refresh reply fields 3 to 16 (field 10 is not used).
    void readRefreshReply(const ReplyFields& fields);
    // Sign-out: the account name, password and level are forgotten.
    void signOut();
};
