#pragma once

#include "stores/StoreResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

class DemoDatabase;

// One credited daily sign-in ("签到记录").
struct SignInEntry
{
    QString id;         // 16 digits: yyyyMMdd + 8-digit sequence
    QString method;     // "手动签到" or "自动签到"
    QString terminal;   // the terminal that claimed: "PC", or "系统" for automatic credits
    qint64 amount = 0;  // cents credited to the credit points
    QString creditedAt; // "yyyy-MM-dd HH:mm:ss"
};

// The membership data of the demo service: cash vouchers, level purchases and the daily
// sign-in history, beside the accounts of DemoDatabase. Every operation that moves money
// runs in one transaction.
class MembershipStore
{
public:
    using Result = StoreResult;

    // Prices in cents of the five levels in rank order (level 1 has none).
    static qint64 levelPrice(const QString& level);
    static int levelRank(const QString& level);
    static constexpr qint64 VoucherCents = 30000;

    // Vouchers (the task codes of the seeded accounts, one free and one used voucher) and
    // the sign-in history of the demo accounts; the accounts' sign-in figures are written
    // from that history.
    static bool seed(DemoDatabase& database);

    static QString freeVoucher() { return QStringLiteral("VDQ300FREE01"); }
    static QString usedVoucher() { return QStringLiteral("VDQ300USED01"); }

    explicit MembershipStore(DemoDatabase* database);

    bool voucherUsable(const QString& code) const;
    // Opens 个人专业版 for a 个人普通版 account; an empty code buys at the full price.
    Result openProfessional(const QString& account, const QString& voucher);
    // Raises the account to a higher enterprise level for the price difference.
    Result upgrade(const QString& account, const QString& target);
    // Credits today's amount once a day; *entry and *newCredit describe the credit.
    Result claimSignIn(const QString& account, const QString& terminal, SignInEntry* entry,
                       qint64* newCredit);
    Result setAutoSignIn(const QString& account, bool automatic);
    // Newest first.
    QList<SignInEntry> latestSignIns(const QString& account, int limit) const;

    // An opening or upgrade the account bought.
    struct LevelOrder
    {
        QString id;   // 16 digits: yyyyMMdd + 8-digit sequence
        QString kind; // "开通" or "升级"
        QString fromLevel;
        QString toLevel;
        qint64 price = 0; // cents
        QString createdAt;
    };
    // Newest first.
    QList<LevelOrder> levelOrders(const QString& account) const;

private:
    DemoDatabase* m_database;
};
