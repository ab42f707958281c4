#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class DemoDatabase;

// Answers the recharge orders the service has accepted, as the operator would: a fixed
// delay after an order was placed it becomes "成功" (its frozen credit is spent) or, for a
// target number ending in 4444, "失败" (its frozen credit goes back to the credit points).
// Either way the answer time is set, all in one transaction per order.
//
// Placing an order queues it in the table recharge_completions (in the order's own
// transaction), so orders still open when the service stops are answered after the next
// start. Orders that were never queued (the seeded history) are left as they are.
class RechargeCompletion : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultDelay{5000};

    RechargeCompletion(DemoDatabase* database, std::chrono::milliseconds delay,
                       QObject* parent = nullptr);

    std::chrono::milliseconds delay() const { return m_delay; }

    // Looks at the queue and answers what is due; called at start and whenever an order was
    // placed, it arms the timer for the next order due.
    void wake();

    // The outcome rule: orders for a target ending in 4444 fail.
    static bool fails(const QString& target);

    // Queues one order (inside the caller's transaction).
    static bool enqueue(QSqlDatabase db, const QString& orderId, qint64 placedMs);

Q_SIGNALS:
    // An order was answered: state "成功" or "失败" (the service's owner logs it).
    void orderAnswered(const QString& orderId, const QString& state, const QString& account);

private:
    void answerDue();
    struct Answer
    {
        QString state; // "成功" or "失败"; empty when the order was no longer open
        QString account;
    };
    // The answer given (an order no longer open only leaves the queue); nothing when the
    // transaction failed.
    std::optional<Answer> answer(const QString& orderId);

    DemoDatabase* m_database;
    std::chrono::milliseconds m_delay;
    QTimer m_timer;
};
