#pragma once

#include "session/core/AccountState.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

#include <qcoro/qcorotask.h>

class ServiceClient;

// A recharge order that left "处理中".
struct SettledOrder
{
    QString orderNumber;
    QString type;      // the record type, e.g. "手机充值"
    QString target;    // the number recharged
    QString faceValue; // as the records list it
    QString price;     // the credit it cost (or, failed, the credit returned)
    bool succeeded = false;

    // "充值成功" or "充值失败".
    QString noticeTitle() const;
    // Type, number, face value, the credit spent (or, failed, returned) and the order number.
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
// The follow-up belongs to the sign-in it started under: a sign-out or another sign-in
// ends it, and a reply that comes back under another sign-in is dropped unseen.
//
// The accepted order's number is not in the order's reply, and the service may answer it
// before the first look: the newest orders (by submission time) not seen before, one per
// accepted order, are the accepted ones, and are reported even when already answered at the
// first look.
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

    OrderFollowUp(AccountState& account, ServiceClient& client, QObject* parent = nullptr);

    void setPace(Pace pace) { m_pace = std::move(pace); }
    const Pace& pace() const { return m_pace; }

    // Following (a query is waiting or out).
    bool isActive() const { return m_active; }
    bool isQuerying() const { return m_querying; }

    // A recharge order was accepted under the sign-in of that generation.
    void orderAccepted(AccountState::Generation acceptedUnder);
    // Ends the follow-up; a query still out is dropped when it comes back.
    void stop();

Q_SIGNALS:
    void orderSettled(const SettledOrder& order);
    // After the orders one reply settled were reported (once per reply that settled any).
    void ordersSettled();

private:
    void scheduleNext();
    QCoro::Task<> query();
    // Takes the reply's recharge rows; what settled is reported. The newest rows not seen
    // before, up to acceptedBefore, are the orders accepted before the query was sent.
    void takeRows(const QList<QStringList>& rows, int acceptedBefore);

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
    // Accepted orders not yet identified in a reply.
    int m_unseen = 0;
    // Orders seen so far and whether they were still "处理中" when last seen.
    QHash<QString, bool> m_seen;
};
