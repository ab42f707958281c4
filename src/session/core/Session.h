#pragma once

#include <QByteArray>
#include <QString>

class ReplyFields;

// The logged-in account, in memory only; one per process. Filled by the login, updated
// by the refresh and by every exchange that changes the account's figures.
struct Session
{
    bool loggedIn = false;
    QString userName;
    QString loginPassword;
    QString level;
    double fundsBalance = 0;
    double frozenCredit = 0;
    double withdrawingFunds = 0;
    double creditBalance = 0;
    double creditOutgoing = 0;
    QString realName;
    QString phone;
    QString bankName;
    QString bankCardNumber;
    bool signInAvailable = false;
    bool toolsLocked = false;
    bool signedInToday = false;
    bool autoSignIn = false;
    int signInCount = 0;
    double signInIncome = 0;
    QString bankCardRemark;
    QString withdrawalDueTime;
    QString taskCodes;
    QString taskCount;
    QString pcShopUrl;
    QString wapShopUrl;
    QString androidAppUrl;
    QString iosAppUrl;
    QString signInAmount;
    QString registeredOn;
    QString signInStatAmount;
    QString signInStatNote;
    QString serviceContactName;
    QString serviceContact;
    QByteArray avatarImage;
    // Login reply field 34, the account's mood text.
    QString moodText;

    // Login reply fields 3 to 32 and 34 to 36 (field 33, the avatar flag, decides where
    // the avatar picture comes from).
    void readLoginReply(const ReplyFields& fields);
    // Refresh reply fields 3 to 16 (field 10 is not used).
    void readRefreshReply(const ReplyFields& fields);
};
