#pragma once

#include <QString>
#include <QtGlobal>

// One account as the demo database keeps it. Amounts are in cents; flags are booleans
// written as "1" / "0" in replies. Password hashes never leave DemoDatabase.
struct AccountRecord
{
    QString name;
    QString level;
    qint64 funds = 0;       // cash balance
    qint64 frozen = 0;      // frozen credit points (pending orders)
    qint64 withdrawing = 0; // funds in a pending withdrawal
    qint64 credit = 0;      // available credit points
    qint64 outgoing = 0;    // credit points being transferred out
    QString realName;
    QString phone;
    QString bankName;
    QString bankCard; // empty: no card bound
    QString bankRemark;
    bool signInAvailable = false;
    bool toolsLocked = false;
    bool signedInToday = false;
    bool autoSignIn = false;
    int signInCount = 0;
    qint64 signInIncome = 0;
    QString withdrawalDue;
    QString taskCodes; // two codes joined by "#"
    QString taskCount;
    QString pcShopUrl; // "无" while none exists
    QString wapShopUrl;
    QString androidAppUrl;
    QString iosAppUrl;
    QString signInAmount; // decimal text, e.g. "0.35"
    QString registeredOn;
    QString signInStatAmount;
    QString signInStatNote;
    QString mood;
    QString contactName;
    QString contact;
    bool hasAvatar = false;
};
