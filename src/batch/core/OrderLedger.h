#pragma once

#include "batch/core/BatchJournal.h"
#include "batch/core/BatchRunner.h"
#include "recharge/core/RechargeOrderExchange.h"
#include "session/core/AccountState.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

class OrderFollowUp;
class ServiceClient;
struct SettledOrder;

// The single recharge orders of the logged-in account (those the pay-password dialog
// places) in the account's journal, so that none is placed twice and none is forgotten:
// the intent before the order goes out, its answer after. An accepted order is followed
// (by the window's OrderFollowUp) until the service answers it, and again after a restart,
// from the account's next login. An order whose answer was lost is looked for in the
// account's recharge records, like a batch row, and the user is told what was found: the
// order was placed ("订单已提交", then followed) or, once the service has had time, it was
// not ("未找到该订单，可以重新提交").
//
// It belongs to the login: the journal is opened at login and closed at logout, and an
// answer that comes back under another login writes nothing.
class OrderLedger : public QObject
{
    Q_OBJECT
public:
    OrderLedger(AccountState& account, ServiceClient& client, OrderFollowUp& followUp,
                QObject* parent = nullptr);

    // The looks in the records and how long the service is given (BatchRunner's pace).
    void setPace(BatchRunner::Pace pace) { m_pace = std::move(pace); }

    // Before the order goes out under that login: its intent. The entry to answer with
    // (0 when the journal could not take it; the order goes all the same).
    qint64 orderSent(AccountState::Generation sentUnder, const PlacedOrder& order);
    // Its answer came (placed.acceptedAt: when): accepted, refused, or lost.
    void orderAnswered(qint64 entry, RechargeOrderOutcome::Kind kind, PlacedOrder placed);
    // An order of this look whose answer was lost is still being looked for.
    bool isLookingFor(const PendingOrder& order) const;

Q_SIGNALS:
    // What the records said of an order whose answer was lost: placed (its number and
    // state) or not placed.
    void lostOrderFound(const QString& outcome, const QString& details, bool placed);

private:
    void loggedIn();
    void loggedOut();
    void scheduleLook();
    QCoro::Task<> look();
    void takeAnswer(const PlacedOrder& placed, const SettledOrder& order);

    AccountState& m_account;
    ServiceClient& m_client;
    OrderFollowUp& m_followUp;
    BatchJournal m_journal;
    BatchRunner::Pace m_pace;
    QTimer m_lookTimer;
    qsizetype m_lookStep = 0;
    bool m_lookOut = false;
    AccountState::Generation m_generation;
    quint64 m_run = 0;
    QSet<qint64> m_sent;              // entries of this login whose answer is awaited
    QList<JournaledOrder> m_followed; // accepted, not yet answered
    QList<JournaledOrder> m_lost;     // sent, no answer, being looked for
};
