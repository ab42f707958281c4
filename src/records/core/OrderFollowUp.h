#pragma once

#include "payment/core/PlacedOrder.h"
#include "session/core/AccountState.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>

#include <qcoro/qcorotask.h>

class ServiceClient;

// A recharge order that left "处理中".
struct SettledOrder
{
    QString orderNumber; // empty: the order could not be told apart from another one
    QString type;        // the record type, e.g. "手机充值"
    QString target;      // the number recharged
    QString faceValue;   // as the records list it
    QString price;       // the credit it cost (or, failed, the credit returned)
    bool succeeded = false;
    // False when the order could not be told apart from another one and their outcomes
    // differ: the user is sent to the records.
    bool outcomeKnown = true;

    // "充值成功", "充值失败", or "充值已处理" when the outcome is not known.
    QString noticeTitle() const;
    // Type, number, face value, the credit spent (or, failed, returned) and the order number
    // (or why there is none).
    QString details() const;
    // One line for the user: the title, "：", the details.
    QString noticeText() const;
};
Q_DECLARE_METATYPE(SettledOrder)

// Follows the account's recharge orders after one was accepted, until the service has
// answered them: the records query for today's recharge records ("chaxun.php", the
// records view's own exchange), one query at a time, at a gentle back-off, for at most a
// while after the last accepted order. Each order seen "处理中" that then reads "成功" or
// "失败" is reported once.
//
// The follow-up belongs to the login it started under: a logout or another login
// ends it, and a reply that comes back under another login is dropped unseen.
//
// The accepted order's number is not in the order's reply. A record is this client's order
// when it matches what was sent (type, number, face value, price) and was submitted while the
// request was out (give or take ClockSlack, for the service's clock); it is then followed by
// its number, and reported even when already answered at the first look. Orders placed
// through other channels, or listed with a time outside that span, are never taken for it.
// When more records match than this client placed such orders, the order cannot be told
// apart: once all of them are answered it is reported without a number, with their common
// outcome (or, when they differ, with none).
class OrderFollowUp : public QObject
{
    Q_OBJECT
public:
    struct Pace
    {
        // The waits before each query; the last one repeats.
        QList<std::chrono::milliseconds> steps;
        // How long after the last accepted order the follow-up goes on at most.
        std::chrono::milliseconds window;
    };
    // 5 s, 10 s, 30 s, then every minute, for at most 30 minutes.
    static Pace defaultPace();
    // How far the service's clock may be from ours when a record's submission time is
    // compared with the time the order was out.
    static constexpr std::chrono::seconds ClockSlack{120};

    OrderFollowUp(AccountState& account, ServiceClient& client, QObject* parent = nullptr);

    // The query for the account's recharge records from since to today, as the records view
    // asks for them ("缴费充值记录", today's preset or, from an earlier day, custom dates).
    static QStringList rechargeRecordsFields(const Session& session, const QDate& since);
    // The recharge rows of a found records reply.
    static QList<QStringList> rechargeRows(const QList<QStringList>& rows);

    void setPace(Pace pace) { m_pace = std::move(pace); }
    const Pace& pace() const { return m_pace; }

    // Following (a query is waiting or out).
    bool isActive() const { return m_active; }
    bool isQuerying() const { return m_querying; }

    // A recharge order was accepted under the login of that generation.
    void orderAccepted(AccountState::Generation acceptedUnder, const PlacedOrder& order);
    // Ends the follow-up; a query still out is dropped when it comes back.
    void stop();

Q_SIGNALS:
    void orderSettled(const SettledOrder& order);
    // The same answer with the order as it was handed over (just before orderSettled): which
    // of the client's orders it answers, for those that keep their own record of them.
    void placedOrderSettled(const PlacedOrder& placed, const SettledOrder& order);
    // After the orders one reply settled were reported (once per reply that settled any).
    void ordersSettled();

private:
    // An accepted order and what the records have said of it so far.
    struct Followed
    {
        PlacedOrder placed;
        quint64 serial = 0;     // in the order of acceptance
        QString number;         // its record, once told apart
        QStringList lookalikes; // the records it cannot be told apart from
        bool reported = false;
    };

    void scheduleNext();
    QCoro::Task<> query();
    // Takes the reply's recharge rows; what settled is reported. Only the orders accepted
    // before the query was sent (serial up to acceptedBefore) are looked for in it.
    void takeRows(const QList<QStringList>& rows, quint64 acceptedBefore);
    // Tells apart the records of the orders not yet told apart.
    void identify(const QList<const QStringList*>& recharges, quint64 acceptedBefore);

    AccountState& m_account;
    ServiceClient& m_client;
    Pace m_pace;
    QTimer m_timer;
    bool m_active = false;
    bool m_querying = false;
    // Bumped by stop(): a reply of an earlier follow-up is dropped.
    quint64 m_run = 0;
    AccountState::Generation m_generation = 0;
    qsizetype m_step = 0;
    QDeadlineTimer m_until;
    // The first day an accepted order may be listed under (the query runs from it to today).
    QDate m_since;
    quint64 m_accepted = 0;
    QList<Followed> m_orders;
    // Records already taken for this login's orders (by an earlier follow-up too): an
    // order placed again is never matched with the record of the one before.
    QSet<QString> m_claimed;
    AccountState::Generation m_claimedUnder = 0;
};
