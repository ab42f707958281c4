#pragma once

#include "batch/core/BatchRow.h"
#include "records/core/OrderFollowUp.h"
#include "session/core/AccountState.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

class BatchJournal;
class ServiceClient;
struct RecordsQueryOutcome;

// Sends the rows of a batch recharge, each exactly once, through the recharge order
// exchange: one at a time (at most two at once), the row's intent committed to the journal
// before its order goes out and its outcome after.
//
// An accepted order (处理中) is followed until the service answers it (成功/失败). A refused
// one (被拒绝) keeps the service's text; a wrong pay password stops the sending, since every
// further row would be refused the same way. A lost reply leaves the row 未确认: sending
// waits while the account's recharge records are looked at (also for rows a crash left
// 提交中); a row found there takes the record's number and state, a row not found once the
// service has had time (Pace::settle) stays 未确认 and is resent only when the user says so.
// A record already given to another row or order of the account is never taken again.
//
// The runner belongs to the login it was started under: a logout (or another login)
// ends the run at once and nothing more is written; the journal keeps the rows as they
// were, and the batch reopens at the account's next login.
class BatchRunner : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Idle,        // nothing sent now: not started, or stopped (wrong pay password, logout)
        Running,     // sending rows
        Paused,      // the user paused: no new row goes out
        Reconciling, // looking for rows without an answer in the service's records
        Finished     // nothing left to send or to look for (accepted rows are still followed)
    };
    struct Pace
    {
        // The waits before each look in the records; the last one repeats.
        QList<std::chrono::milliseconds> looks;
        // How long after a row's request could last have reached the service a record of it
        // is waited for, before the row is offered for resending.
        std::chrono::milliseconds settle;
        // The longest a recharge order can be out (the transport's deadline): a row a crash
        // left 提交中 reached the service, if at all, before its send time plus this.
        std::chrono::milliseconds longestRequest;
    };
    // Looks after 5 s, 15 s, 30 s, then every minute; a row is given two minutes after its
    // request could last have reached the service.
    static Pace defaultPace();

    BatchRunner(AccountState& account, ServiceClient& client, BatchJournal& journal,
                QObject* parent = nullptr);
    ~BatchRunner() override;

    void setPace(Pace pace) { m_pace = std::move(pace); }
    void setFollowUpPace(OrderFollowUp::Pace pace) { m_followUp.setPace(std::move(pace)); }
    // 1 or 2 orders out at once.
    void setConcurrency(int orders) { m_concurrency = std::clamp(orders, 1, 2); }

    // A new batch of the logged-in account in the journal (checked rows; Invalid rows are
    // kept, never sent); -1 when it could not be written.
    qint64 create(const QList<BatchRow>& rows);
    // A batch from the journal (the unfinished one after a restart): rows left 提交中 or
    // 未确认 are looked for at once, accepted ones followed; 待提交 rows wait for start().
    bool open(qint64 batchId);
    qint64 batchId() const { return m_batchId; }

    // Sends the Pending rows. The pay password is held in memory only until the batch ends,
    // is cancelled or stops, then wiped.
    void start(const QString& payPassword);
    void pause();
    void resume();
    // Unsent rows become Cancelled; orders already out or accepted are never "cancelled".
    void cancel();
    // The user resends a 未确认 row the records did not list once the service had had time:
    // it becomes 待提交 and goes out with the rows still being sent or, when the sending has
    // ended (state Idle, the password wiped), at the next start(payPassword).
    bool resend(int index);
    bool canResend(int index) const { return m_offered.contains(index); }

    const QList<BatchRow>& rows() const { return m_rows; }
    State state() const { return m_state; }
    // Why the sending stopped by itself (a wrong pay password, the journal), empty otherwise.
    const QString& stopReason() const { return m_stopReason; }

Q_SIGNALS:
    void rowChanged(int index);
    void stateChanged();
    void progressChanged(int settled, int total, qint64 secondsLeft /* -1 unknown */);
    // The service answered accepted orders: the balances are worth fetching again.
    void ordersAnswered();

private:
    bool attach();
    // Ends the run of an ended login: nothing more is sent or written.
    void detach();
    void wipePassword();
    // Sends what may be sent, looks for what must be looked for, and says where it stands.
    void advance();
    QCoro::Task<> send(int index);
    void scheduleLook();
    QCoro::Task<> look();
    void takeRecords(const RecordsQueryOutcome& outcome);
    void takeAnswer(const PlacedOrder& placed, const SettledOrder& order);
    void follow(int index);
    // Writes the row and tells; false (and the sending stops) when the journal refused it.
    bool commitRow(int index);
    void emitProgress();
    bool awaitsLook(int index) const;
    // The latest the row's request can have reached the service.
    QDateTime reachedBy(const BatchRow& row) const;
    void setState(State state);

    AccountState& m_account;
    ServiceClient& m_client;
    BatchJournal& m_journal;
    OrderFollowUp m_followUp;
    Pace m_pace;
    QTimer m_lookTimer;
    qsizetype m_lookStep = 0;
    bool m_lookOut = false;
    int m_concurrency = 1;

    qint64 m_batchId = -1;
    QList<BatchRow> m_rows;
    State m_state = State::Idle;
    bool m_attached = false;
    bool m_sending = false;
    bool m_paused = false;
    QString m_stopReason;
    QString m_payPassword;
    AccountState::Generation m_generation;
    // Bumped when a run ends: what comes back for an earlier one is dropped.
    quint64 m_run = 0;
    QSet<int> m_out;     // rows whose order is out
    QSet<int> m_offered; // 未确认 rows the user may resend
    qint64 m_replyMsTotal = 0;
    int m_replies = 0;
};
