/*
 * Drives a batch recharge row by row. create or open loads the rows and attaches the run to the
 * current login, and start supplies the pay password. After every event, advance decides what goes
 * out, whether the records must be looked at, and which State to report. send commits each row's
 * intent, awaits the order exchange and commits the outcome. look and takeRecords reconcile rows
 * left without an answer against the recharge records, while OrderFollowUp and takeAnswer settle
 * the accepted ones. Both awaits snapshot m_run, and detach bumps it, so replies for an ended run
 * are dropped.
 */
#include "batch/core/BatchRunner.h"

#include "protocol/ServiceClient.h"

#include "batch/core/BatchChecks.h"
#include "batch/core/BatchJournal.h"
#include "batch/core/LostOrderSearch.h"
#include "payment/core/PendingOrder.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeOrderExchange.h"
#include "records/core/RechargeRecordMatch.h"
#include "records/core/RecordsQueryExchange.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

Q_LOGGING_CATEGORY(lcBatchRunner, "vardelo.batch.runner")

using namespace std::chrono_literals;

namespace {

// These statuses count as settled in the progress. Every other status, such as Pending,
// Submitting, Unconfirmed or Invalid, does not.
bool batchRowPastSending(BatchRowStatus status)
{
    switch (status) {
    case BatchRowStatus::Processing:
    case BatchRowStatus::Succeeded:
    case BatchRowStatus::Failed:
    case BatchRowStatus::Refused:
    case BatchRowStatus::Cancelled:
        return true;
    default:
        return false;
    }
}

} // namespace

BatchRunner::Pace BatchRunner::defaultPace()
{
    return {
        {5s, 15s, 30s, 60s}, 120s, std::chrono::milliseconds(ServiceClient::ExchangeDeadlineMs)};
}

QDateTime BatchRunner::reachedBy(const BatchRow& row) const
{
    // When its failure came back or, for a row a crash left 提交中, its send time plus the
    // longest a request is out.
    if (row.answeredAt.isValid())
        return row.answeredAt;
    // For example, a row sent at 10:00:00 and never answered, with a 30 s longestRequest, gives
    // 10:00:30. A row whose network failure came back at 10:00:05 gives 10:00:05.
    return row.sentAt.addMSecs(m_pace.longestRequest.count());
}

BatchRunner::BatchRunner(AccountState& account, ServiceClient& client, BatchJournal& journal,
                         QObject* parent)
    : QObject(parent), m_account(account), m_client(client), m_journal(journal),
      m_followUp(account, client), m_pace(defaultPace())
{
    // The timer is single-shot: advance schedules each look anew once the previous query has come
    // back, so the waits never overlap a query.
    m_lookTimer.setSingleShot(true);
    connect(&m_lookTimer, &QTimer::timeout, this, [this] { look(); });
    connect(&m_followUp, &OrderFollowUp::placedOrderSettled, this, &BatchRunner::takeAnswer);
    connect(&m_followUp, &OrderFollowUp::ordersSettled, this, &BatchRunner::ordersAnswered);
    // A run belongs to one login.
    connect(&account, &AccountState::loggedOut, this, &BatchRunner::detach);
    // After any login change, a new attach by create, open or start takes the new generation
    // before anything more is sent.
    connect(&account, &AccountState::loggedIn, this, &BatchRunner::detach);
}

BatchRunner::~BatchRunner()
{
    wipePassword();
}

qint64 BatchRunner::create(const QList<BatchRow>& rows)
{
    // Refused while the journal belongs to another user than the one logged in, or while the state
    // is Running; a paused or reconciling run may be replaced.
    if (!m_account.isLoggedIn() || !m_journal.isOpen() ||
        m_journal.account() != m_account.session().userName || m_state == State::Running)
        return -1;
    QList<BatchRow> fresh = rows;
    for (BatchRow& row : fresh) {
        // Rows get a clean start: anything not marked invalid becomes Pending, whatever status the
        // caller gave, and any earlier answers or times are dropped.
        row.status = row.invalidReason.isEmpty() && row.status != BatchRowStatus::Invalid
                         ? BatchRowStatus::Pending
                         : BatchRowStatus::Invalid;
        row.serviceText.clear();
        row.orderNumber.clear();
        row.sentAt = {};
        row.answeredAt = {};
    }
    const std::optional<qint64> id = m_journal.createBatch(fresh);
    if (!id)
        return -1;
    // detach runs only after the journal accepted the batch, so a failed create leaves the current
    // run untouched. Its bump of m_run drops answers still coming back for the previous batch.
    detach();
    m_batchId = *id;
    m_rows = fresh;
    m_offered.clear();
    m_stopReason.clear();
    attach();
    // There is no password yet, so advance sends nothing. It reports Idle while rows are pending,
    // or Finished when every row is Invalid.
    emitProgress();
    advance();
    return *id;
}

bool BatchRunner::open(qint64 batchId)
{
    if (!m_account.isLoggedIn() || !m_journal.isOpen() ||
        m_journal.account() != m_account.session().userName)
        return false;
    const std::optional<QList<BatchRow>> rows = m_journal.batchRows(batchId);
    if (!rows)
        return false;
    detach();
    m_batchId = batchId;
    m_rows = *rows;
    m_offered.clear();
    m_stopReason.clear();
    attach();
    for (int i = 0; i < m_rows.size(); ++i) {
        // Rows accepted before a restart but not yet tied to a record go back to the follow-up.
        // Rows that already hold an order number are followed through the records by look instead.
        if (m_rows.at(i).status == BatchRowStatus::Processing && m_rows.at(i).orderNumber.isEmpty())
            follow(i);
    }
    // A reopened batch looks first after the shortest wait, which is 5 s with the default pace.
    m_lookStep = 0;
    emitProgress();
    advance();
    return true;
}

bool BatchRunner::attach()
{
    if (m_attached)
        return true;
    if (m_batchId < 0 || !m_account.isLoggedIn())
        return false;
    // The generation pins the login: start, look and follow check against it.
    m_generation = m_account.generation();
    m_attached = true;
    return true;
}

void BatchRunner::detach()
{
    // The rows stay as the journal has them: those out stay 提交中 and are looked for when
    // the batch is opened again.
    ++m_run;
    m_attached = false;
    m_sending = false;
    m_paused = false;
    m_lookOut = false;
    m_lookTimer.stop();
    m_out.clear();
    m_followUp.stop();
    wipePassword();
    setState(State::Idle);
}

void BatchRunner::wipePassword()
{
    // Called on every stop path: detach, cancel, a journal failure, a wrong pay password, an ended
    // sending, and the destructor.
    m_payPassword.fill(QLatin1Char('\0'));
    m_payPassword.clear();
}

void BatchRunner::start(const QString& payPassword)
{
    // After a detach, attach reattaches the loaded batch under the generation that is current at
    // that moment.
    if (payPassword.isEmpty() || !attach() || !m_account.isCurrent(m_generation))
        return;
    m_payPassword = payPassword;
    m_sending = true;
    m_paused = false;
    m_stopReason.clear();
    advance();
}

void BatchRunner::pause()
{
    if (!m_attached || !m_sending)
        return;
    // Only new rows stop: orders already out still get their answer. The state stays Paused while
    // rows are pending or orders are out.
    m_paused = true;
    advance();
}

void BatchRunner::resume()
{
    if (!m_attached || !m_paused)
        return;
    m_paused = false;
    advance();
}

void BatchRunner::cancel()
{
    if (!m_attached)
        return;
    m_sending = false;
    m_paused = false;
    wipePassword();
    // Only Pending rows change; Submitting, Unconfirmed and Processing rows are left to the
    // records and the follow-up. The loop stops at the first row the journal refuses, and later
    // rows stay Pending.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).status == BatchRowStatus::Pending) {
            m_rows[i].status = BatchRowStatus::Cancelled;
            if (!commitRow(i))
                break;
        }
    }
    emitProgress();
    advance();
}

bool BatchRunner::resend(int index)
{
    // Only rows that takeRecords offered, and that are still 未确认, may go again. Every offered
    // index came from a valid row, so at() stays in range.
    if (!m_attached || !m_offered.contains(index) ||
        m_rows.at(index).status != BatchRowStatus::Unconfirmed)
        return false;
    m_offered.remove(index);
    BatchRow& row = m_rows[index];
    // With no times set, advance sends the row like a fresh one, with a new sentAt. If the sending
    // has ended, the row waits for start.
    row.status = BatchRowStatus::Pending;
    row.sentAt = {};
    row.answeredAt = {};
    if (!commitRow(index))
        return false;
    emitProgress();
    advance();
    return true;
}

bool BatchRunner::awaitsLook(int index) const
{
    const BatchRowStatus status = m_rows.at(index).status;
    // A Submitting row with no order out will get no reply in this run, as with a row a crash
    // left. An offered 未确认 row no longer blocks sending, since the user decides on it.
    return (status == BatchRowStatus::Submitting && !m_out.contains(index)) ||
           (status == BatchRowStatus::Unconfirmed && !m_offered.contains(index));
}

void BatchRunner::advance()
{
    if (!m_attached)
        return;
    bool looking = false;
    bool following = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        looking = looking || awaitsLook(i);
        // Following means an accepted row with an order number whose final record is still
        // awaited. It keeps the looks going but does not hold back the sending.
        following = following || (m_rows.at(i).status == BatchRowStatus::Processing &&
                                  !m_rows.at(i).orderNumber.isEmpty());
    }
    if ((looking || following) && !m_lookOut && !m_lookTimer.isActive())
        scheduleLook();
    // While an answer is missing nothing more goes out: the service may be unreachable, and
    // the records say first what became of it.
    if (m_sending && !m_paused && !looking) {
        // Fills the free slots, up to m_concurrency orders out, in row order. m_sending is read
        // again because send runs at once up to its first await, and a journal failure there stops
        // the sending.
        for (int i = 0; i < m_rows.size() && m_out.size() < m_concurrency && m_sending; ++i) {
            if (m_rows.at(i).status == BatchRowStatus::Pending && !m_out.contains(i))
                send(i);
        }
    }
    // Checked again, since the sends above may have ended the run.
    if (!m_attached)
        return;
    const bool pending = std::any_of(m_rows.cbegin(), m_rows.cend(), [](const BatchRow& row) {
        return row.status == BatchRowStatus::Pending;
    });
    // The first matching case wins. A lost reply with nothing else out gives Reconciling even
    // while sending. Paused with nothing pending and nothing out falls through to the later cases.
    // Rows that are only being followed give Finished.
    State next = State::Finished;
    if (m_paused && (pending || !m_out.isEmpty()))
        next = State::Paused;
    else if (looking && m_out.isEmpty())
        next = State::Reconciling;
    else if (!m_out.isEmpty() || (m_sending && pending))
        next = State::Running;
    else if (pending)
        next = State::Idle;
    // An ended sending also drops the password, so going on after Idle needs start with the
    // password again.
    if (next == State::Finished || next == State::Idle) {
        m_sending = false;
        wipePassword();
    }
    setState(next);
}

QCoro::Task<> BatchRunner::send(int index)
{
    // The intent is on the disk before the order goes out.
    m_rows[index].status = BatchRowStatus::Submitting;
    m_rows[index].sentAt = QDateTime::currentDateTime();
    m_rows[index].answeredAt = {};
    m_rows[index].serviceText.clear();
    m_out.insert(index);
    // If the journal refuses the intent, the row returns to Pending and nothing goes out;
    // commitRow has already stopped the sending.
    if (!commitRow(index)) {
        m_out.remove(index);
        m_rows[index].status = BatchRowStatus::Pending;
        m_rows[index].sentAt = {};
        co_return;
    }
    const Session& s = m_account.session();
    const PendingOrder order = BatchChecks::orderOf(m_rows.at(index));
    const QStringList fields =
        RechargeOrderExchange::requestFields(s.userName, s.loginPassword, m_payPassword, order);
    // The reply is checked against askedUnder, run and self: a different login, an ended run or a
    // destroyed runner each drop it.
    const AccountState::Generation askedUnder = m_account.generation();
    const quint64 run = m_run;
    QPointer<BatchRunner> self(this);
    QElapsedTimer took;
    took.start();
    const RechargeOrderOutcome outcome = co_await RechargeOrderExchange::run(m_client, fields);
    // Nothing is written for an ended run. The row stays Submitting in the journal and is looked
    // for when the batch is opened again.
    if (!self || run != m_run)
        co_return;
    m_out.remove(index);
    if (outcome.stale || !m_account.isCurrent(askedUnder)) {
        detach();
        co_return;
    }

    using Kind = RechargeOrderOutcome::Kind;
    BatchRow& row = m_rows[index];
    row.answeredAt = QDateTime::currentDateTime();
    if (outcome.kind != Kind::NetworkFailure) {
        // Only real answers feed the time-left estimate. A network failure's wait says nothing
        // about how fast the service replies.
        m_replyMsTotal += took.elapsed();
        ++m_replies;
    }
    switch (outcome.kind) {
    case Kind::Success:
        row.status = BatchRowStatus::Processing;
        break;
    case Kind::NetworkFailure:
        // Sent, no answer: what became of it is looked up, from the first short wait.
        row.status = BatchRowStatus::Unconfirmed;
        // Resetting the step and stopping the timer makes advance schedule the first, shortest
        // look instead of a later one-minute wait.
        m_lookStep = 0;
        m_lookTimer.stop();
        break;
    case Kind::Error:
        row.status = BatchRowStatus::Refused;
        // The row's text is the recharge kind's prefix followed by the service's error code.
        row.serviceText = RechargeKinds::orderErrorPrefix(order.kind) + outcome.errorCode;
        break;
    case Kind::WrongPayPassword:
        row.status = BatchRowStatus::Refused;
        row.serviceText = QStringLiteral("支付密码错误,请重新输入");
        // Every further row would be refused the same way.
        m_sending = false;
        m_paused = false;
        m_stopReason = row.serviceText;
        wipePassword();
        break;
    case Kind::Refused:
    case Kind::Other:
        row.status = BatchRowStatus::Refused;
        row.serviceText = outcome.text;
        break;
    }
    if (!commitRow(index))
        co_return;
    if (outcome.kind == Kind::Success) {
        follow(index);
        // The reply's credit balance is passed on under the generation the order was sent under.
        m_account.setCreditAfterQuery(askedUnder, outcome.creditBalance);
        // Whoever heard the new figures may have logged out.
        if (!self || run != m_run)
            co_return;
    }
    emitProgress();
    advance();
}

void BatchRunner::follow(int index)
{
    const BatchRow& row = m_rows.at(index);
    // The follow-up gets the row's order and the span from sentAt to reachedBy. takeAnswer later
    // recognises the row by its target number and its send time.
    m_followUp.orderAccepted(m_generation,
                             PlacedOrder{BatchChecks::orderOf(row), row.sentAt, reachedBy(row)});
}

void BatchRunner::takeAnswer(const PlacedOrder& placed, const SettledOrder& order)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        BatchRow& row = m_rows[i];
        // Only the first Processing row without an order number that matches the target number and
        // the exact send time is updated.
        if (row.status != BatchRowStatus::Processing || !row.orderNumber.isEmpty() ||
            row.number != placed.order.target || row.sentAt != placed.sentAt)
            continue;
        if (order.outcomeKnown) {
            row.status = order.succeeded ? BatchRowStatus::Succeeded : BatchRowStatus::Failed;
            row.orderNumber = order.orderNumber;
        } else {
            // An answer without a known outcome only updates the service text. The row stays
            // Processing and is still followed.
            row.serviceText = order.details();
        }
        if (commitRow(i))
            emitProgress();
        return;
    }
}

void BatchRunner::scheduleLook()
{
    if (m_pace.looks.isEmpty())
        return;
    // Step 0 waits looks[0], step 1 waits looks[1], and any later step repeats the last wait. With
    // the default pace that is 5 s, 15 s, 30 s, then 60 s each time. With no waits, no look is
    // ever scheduled.
    const auto wait = m_pace.looks.at(std::min(m_lookStep, m_pace.looks.size() - 1));
    ++m_lookStep;
    m_lookTimer.start(wait);
}

QCoro::Task<> BatchRunner::look()
{
    if (!m_attached || m_lookOut || !m_account.isCurrent(m_generation))
        co_return;
    // The query starts on the earliest day a waiting or accepted row went out, or today when none
    // has a send time. For example, a row sent yesterday at 23:59 and still Processing makes the
    // query start yesterday.
    QDate since = QDate::currentDate();
    for (int i = 0; i < m_rows.size(); ++i) {
        if ((awaitsLook(i) || m_rows.at(i).status == BatchRowStatus::Processing) &&
            m_rows.at(i).sentAt.isValid())
            since = std::min(since, m_rows.at(i).sentAt.date());
    }
    const QStringList fields = OrderFollowUp::rechargeRecordsFields(m_account.session(), since);
    const quint64 run = m_run;
    QPointer<BatchRunner> self(this);
    // Set before the await so that neither advance nor the timer starts a second look meanwhile;
    // detach clears it.
    m_lookOut = true;
    const RecordsQueryOutcome outcome = co_await RecordsQueryExchange::run(m_client, fields);
    if (!self || run != m_run)
        co_return;
    m_lookOut = false;
    if (outcome.stale || !m_account.isCurrent(m_generation)) {
        detach();
        co_return;
    }
    // A failed look is logged by the client; the next one comes at the pace.
    if (outcome.kind == RecordsQueryOutcome::Kind::Found ||
        outcome.kind == RecordsQueryOutcome::Kind::NoRecords)
        takeRecords(outcome);
    // advance schedules the next look at the next step's wait, whether this one failed or not, for
    // as long as rows still wait or are followed.
    if (run == m_run)
        advance();
}

void BatchRunner::takeRecords(const RecordsQueryOutcome& outcome)
{
    const QList<QStringList> records = LostOrderSearch::recharges(outcome);

    // Rows already told apart follow their record.
    for (int i = 0; i < m_rows.size(); ++i) {
        BatchRow& row = m_rows[i];
        // Rows that hold an order number are matched by that number alone. A record still being
        // processed leaves them as they are.
        if (row.status != BatchRowStatus::Processing || row.orderNumber.isEmpty())
            continue;
        for (const QStringList& record : records) {
            if (record.at(RechargeRecordMatch::OrderNumber) == row.orderNumber &&
                LostOrderSearch::statusOf(record) != BatchRowStatus::Processing) {
                row.status = LostOrderSearch::statusOf(record);
                if (!commitRow(i))
                    return;
                break;
            }
        }
    }

    // Rows without an answer, in the order they went out.
    QList<int> unknown;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (awaitsLook(i))
            unknown.append(i);
    }
    // Rows with equal send times keep their row order, and the earliest sent row gets the first
    // pick of the records.
    std::stable_sort(unknown.begin(), unknown.end(),
                     [this](int a, int b) { return m_rows.at(a).sentAt < m_rows.at(b).sentAt; });
    // The journal's claimed numbers plus this batch's own are passed to find, so a record tied to
    // a row is not taken again.
    QSet<QString> claimed = m_journal.claimedOrderNumbers();
    for (const BatchRow& row : std::as_const(m_rows)) {
        if (!row.orderNumber.isEmpty())
            claimed.insert(row.orderNumber);
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int i : std::as_const(unknown)) {
        const PendingOrder order = BatchChecks::orderOf(m_rows.at(i));
        const QDateTime sentAt = m_rows.at(i).sentAt;
        const QDateTime reached = reachedBy(m_rows.at(i));
        // Accepted rows of the same look, not yet told apart, in the same span have a record
        // of their own among the matches.
        qsizetype reserved = 0;
        // For example, two identical orders to the same number are sent seconds apart, one
        // accepted and not yet matched, the other lost. For the lost row, reserved is 1.
        for (int j = 0; j < m_rows.size(); ++j) {
            const BatchRow& other = m_rows.at(j);
            if (j != i && other.status == BatchRowStatus::Processing &&
                other.orderNumber.isEmpty() &&
                RechargeRecordMatch::sameOrder(order, BatchChecks::orderOf(other)) &&
                LostOrderSearch::spansMeet(sentAt, reached, other.sentAt, reachedBy(other)))
                ++reserved;
        }
        BatchRow& row = m_rows[i];
        if (const QStringList* record =
                LostOrderSearch::find(order, sentAt, reached, records, claimed, reserved)) {
            row.orderNumber = record->at(RechargeRecordMatch::OrderNumber);
            row.status = LostOrderSearch::statusOf(*record);
            // Claimed at once, so a later row in this loop cannot take the same record.
            claimed.insert(row.orderNumber);
            qCInfo(lcBatchRunner) << "a row without an answer was found in the records";
        } else {
            // A row a crash left Submitting also becomes 未确认 when it is not found. For example, a
            // reply lost at 10:00:05 gives reachedBy 10:00:05, and with the default 120 s settle
            // the row is offered from 10:02:05.
            row.status = BatchRowStatus::Unconfirmed;
            // Not listed once the service has had time: the user may send it again.
            if (now >= reached.addMSecs(m_pace.settle.count()))
                m_offered.insert(i);
        }
        // Every unknown row is written, found or not. A journal failure ends the pass before
        // progress is told.
        if (!commitRow(i))
            return;
    }
    emitProgress();
}

bool BatchRunner::commitRow(int index)
{
    if (!m_journal.saveRow(m_batchId, index, m_rows.at(index))) {
        // Nothing goes out that the journal does not hold.
        m_sending = false;
        m_stopReason = QStringLiteral("无法写入批量充值记录：") + m_journal.error();
        wipePassword();
        // The row is told even on failure, since the row in memory has already changed.
        Q_EMIT rowChanged(index);
        return false;
    }
    Q_EMIT rowChanged(index);
    return true;
}

void BatchRunner::emitProgress()
{
    int total = 0;
    int settled = 0;
    int pending = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const BatchRowStatus status = m_rows.at(i).status;
        // Invalid rows never go out and are left out of both counts.
        if (status == BatchRowStatus::Invalid)
            continue;
        ++total;
        // Offered 未确认 rows count as settled: nothing more happens to them unless the user resends.
        if (batchRowPastSending(status) || m_offered.contains(i))
            ++settled;
        if (status == BatchRowStatus::Pending)
            ++pending;
    }
    qint64 secondsLeft = -1;
    // Time left is 0 with nothing pending, and -1 until a first reply has been timed. Otherwise it
    // is the mean reply time times the pending rows, shared among the slots and rounded up. For
    // example, 4500 ms over 3 replies, with 10 pending and concurrency 2, gives 1500 × 10 / 2 /
    // 1000 = 7.5, shown as 8 s.
    if (pending == 0)
        secondsLeft = 0;
    else if (m_replies > 0)
        secondsLeft = qint64(
            std::ceil(double(m_replyMsTotal) / m_replies * pending / m_concurrency / 1000.0));
    Q_EMIT progressChanged(settled, total, secondsLeft);
}

void BatchRunner::setState(State state)
{
    // Only a real change is signalled.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}
