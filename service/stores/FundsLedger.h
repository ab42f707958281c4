#pragma once

#include "stores/StoreResult.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

class DemoDatabase;
class QSqlDatabase;

// The money movements of the funds scripts: top-up orders and their payment, withdrawals,
// the bound bank card and transfers between the cash balance and the credit points. Every
// movement is one SQLite transaction (BEGIN IMMEDIATE) that reads the balance it tests and
// writes the new one, so two requests at once can never overdraw an account.
class FundsLedger
{
public:
    using Result = StoreResult;

    // What the account holds after a movement, as the replies carry it.
    struct Balances
    {
        qint64 funds = 0;
        qint64 credit = 0;
        qint64 withdrawing = 0;
        QString withdrawalDue;
    };

    struct TopUpOrder
    {
        QString id;
        QString account;
        QString method; // weixin, qq, kuaijie, zhifubao
        qint64 amount = 0;
        QString state; // "待支付", then "成功"
        QString createdAt;
        QString paidAt; // empty until paid
    };

    struct Withdrawal
    {
        QString id;
        QString account;
        qint64 amount = 0;
        QString card;
        QString bankName;
        QString state; // "处理中"
        QString submittedAt;
        QString dueAt;
    };

    explicit FundsLedger(DemoDatabase* database);

    // A new unpaid order; fills *order (id, times).
    Result createTopUp(const QString& account, const QString& method, qint64 amount,
                       TopUpOrder* order);
    std::optional<TopUpOrder> topUp(const QString& id) const;
    // The account's paid top-ups, newest first.
    QList<TopUpOrder> paidTopUps(const QString& account) const;
    // Credits the order's amount to the cash balance and marks it paid, once.
    Result payTopUp(const QString& id, TopUpOrder* paid, Balances* after);

    // Moves amount from the cash balance into the withdrawing amount and records the
    // request, due at dueAt. Refuses while another withdrawal is pending.
    Result withdraw(const QString& account, qint64 amount, const QDateTime& dueAt, Balances* after,
                    Withdrawal* record);
    QList<Withdrawal> withdrawals(const QString& account) const;

    Result bindCard(const QString& account, const QString& card, const QString& bankName,
                    const QString& remark);

    // Cash into credit points (toCredit) or credit points into cash.
    Result transfer(const QString& account, qint64 amount, bool toCredit, Balances* after);

    static QString timeText(const QDateTime& time);

private:
    QSqlDatabase db() const;
    std::optional<Balances> balances(const QString& account) const;

    DemoDatabase* m_database;
};
