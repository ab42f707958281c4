/*
 * Keeps each single recharge order of the current login in the journal, from before it goes out to
 * its final state. orderSent records the intent, and orderAnswered files the answer. An accepted
 * order waits in m_followed until OrderFollowUp's placedOrderSettled reaches takeAnswer. An order
 * whose answer was lost waits in m_lost for look, which a single-shot timer runs at the waits of
 * m_pace.looks. A login reopens the journal and reloads what awaits; a logout clears it all and
 * bumps m_run, so a look awaiting its reply stops when it resumes.
 */
#include "batch/core/OrderLedger.h"

#include "batch/core/LostOrderSearch.h"
#include "records/core/OrderFollowUp.h"
#include "records/core/RechargeRecordMatch.h"
#include "records/core/RecordsQueryExchange.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcOrderLedger, "vardelo.batch.orders")

namespace {

// "话费充值 13800138000，支付金额 49.5元"
QString ledgerOrderText(const PendingOrder& order)
{
    return QStringLiteral("%1 %2，支付金额 %3元").arg(order.kind, order.target, order.priceText());
}

QString ledgerStateText(BatchRowStatus status)
{
    switch (status) {
    case BatchRowStatus::Succeeded:
        return QStringLiteral("充值成功");
    case BatchRowStatus::Failed:
        return QStringLiteral("充值失败，信用点已退回");
    default:
        return QStringLiteral("处理中");
    }
}

} // namespace

OrderLedger::OrderLedger(AccountState& account, ServiceClient& client, OrderFollowUp& followUp,
                         QObject* parent)
    : QObject(parent), m_account(account), m_client(client), m_followUp(followUp),
      m_pace(BatchRunner::defaultPace())
{
    // Each look schedules the next itself, so at most one wait runs at a time.
    m_lookTimer.setSingleShot(true);
    connect(&m_lookTimer, &QTimer::timeout, this, [this] { look(); });
    connect(&account, &AccountState::loggedIn, this, &OrderLedger::loggedIn);
    connect(&account, &AccountState::loggedOut, this, &OrderLedger::loggedOut);
    connect(&followUp, &OrderFollowUp::placedOrderSettled, this, &OrderLedger::takeAnswer);
}

void OrderLedger::loggedIn()
{
    // Clears what an earlier login left, even when no logout came between the two logins.
    loggedOut();
    // When the journal cannot be opened for this user, nothing is tracked and orderSent returns 0
    // for the whole login.
    if (!m_journal.open(m_account.session().userName))
        return;
    // Looks and follow-ups are tied to this generation; once the account moves on, a look does
    // nothing.
    m_generation = m_account.generation();
    // What an earlier run of the program left: accepted orders are followed again, orders
    // without an answer looked for.
    const QList<JournaledOrder> awaiting = m_journal.ordersAwaiting();
    for (const JournaledOrder& order : awaiting) {
        if (order.status == BatchRowStatus::Processing) {
            m_followed.append(order);
            m_followUp.orderAccepted(m_generation, order.placed);
        } else {
            JournaledOrder lost = order;
            // A crash left it out: it reached the service, if at all, within the deadline.
            if (!lost.placed.acceptedAt.isValid())
                lost.placed.acceptedAt = lost.placed.sentAt.addMSecs(m_pace.longestRequest.count());
            m_lost.append(lost);
        }
    }
    if (!m_lost.isEmpty())
        scheduleLook();
}

void OrderLedger::loggedOut()
{
    // A look suspended in its query compares the run after resuming and stops when it has changed.
    ++m_run;
    m_lookTimer.stop();
    m_lookOut = false;
    m_lookStep = 0;
    m_sent.clear();
    m_followed.clear();
    m_lost.clear();
    m_journal.close();
}

qint64 OrderLedger::orderSent(AccountState::Generation sentUnder, const PlacedOrder& order)
{
    // An order sent under an earlier login, or with no open journal, gets 0, and nothing is
    // journaled for it.
    if (!m_journal.isOpen() || !m_account.isCurrent(sentUnder) || !m_account.isLoggedIn())
        return 0;
    const std::optional<qint64> entry = m_journal.recordOrder(order);
    if (!entry)
        return 0;
    m_sent.insert(*entry);
    return *entry;
}

void OrderLedger::orderAnswered(qint64 entry, RechargeOrderOutcome::Kind kind, PlacedOrder placed)
{
    // Only entries sent under this login count; removing the entry also makes a second answer for
    // it do nothing.
    if (!m_sent.remove(entry))
        return;
    using Kind = RechargeOrderOutcome::Kind;
    // Any kind but Success and NetworkFailure is filed as refused.
    JournaledOrder order{entry, placed, BatchRowStatus::Refused, {}};
    if (kind == Kind::Success)
        order.status = BatchRowStatus::Processing;
    else if (kind == Kind::NetworkFailure)
        order.status = BatchRowStatus::Unconfirmed;
    // An order whose answer could not be saved is neither followed nor looked for.
    if (!m_journal.saveOrder(order))
        return;
    if (order.status == BatchRowStatus::Processing) {
        // The window's follow-up heard of it through the account's rechargeOrderPlaced.
        m_followed.append(order);
    } else if (order.status == BatchRowStatus::Unconfirmed) {
        m_lost.append(order);
        // A new lost order restarts the pace at its first wait and cancels a wait already running;
        // if a look is out, its end schedules the next.
        m_lookStep = 0;
        m_lookTimer.stop();
        if (!m_lookOut)
            scheduleLook();
    }
}

bool OrderLedger::isLookingFor(const PendingOrder& order) const
{
    return std::any_of(m_lost.cbegin(), m_lost.cend(), [&](const JournaledOrder& lost) {
        return RechargeRecordMatch::sameOrder(lost.placed.order, order);
    });
}

void OrderLedger::scheduleLook()
{
    if (m_lost.isEmpty() || m_pace.looks.isEmpty())
        return;
    // The waits are taken in order and the last one repeats: with three waits, the fourth look and
    // every later one use the third.
    const auto wait = m_pace.looks.at(std::min(m_lookStep, m_pace.looks.size() - 1));
    ++m_lookStep;
    m_lookTimer.start(wait);
}

QCoro::Task<> OrderLedger::look()
{
    if (m_lost.isEmpty() || m_lookOut || !m_account.isCurrent(m_generation))
        co_return;
    // The query goes back to the earliest day a lost order was sent, and to today at the latest.
    QDate since = QDate::currentDate();
    for (const JournaledOrder& order : std::as_const(m_lost))
        since = std::min(since, order.placed.sentAt.date());
    const QStringList fields = OrderFollowUp::rechargeRecordsFields(m_account.session(), since);
    // The ledger may be destroyed, or the login may change, while the query is out; both are
    // checked after it.
    const quint64 run = m_run;
    QPointer<OrderLedger> self(this);
    m_lookOut = true;
    const RecordsQueryOutcome outcome = co_await RecordsQueryExchange::run(m_client, fields);
    if (!self || run != m_run)
        co_return;
    m_lookOut = false;
    if (outcome.stale || !m_account.isCurrent(m_generation))
        co_return;
    // A failed look is logged by the client; the next one comes at the pace.
    if (outcome.kind != RecordsQueryOutcome::Kind::Found &&
        outcome.kind != RecordsQueryOutcome::Kind::NoRecords) {
        scheduleLook();
        co_return;
    }
    const QList<QStringList> records = LostOrderSearch::recharges(outcome);
    // Numbers given to orders in this look are added here, so two lost orders never take the same
    // record.
    QSet<QString> claimed = m_journal.claimedOrderNumbers();
    const QDateTime now = QDateTime::currentDateTime();
    QList<JournaledOrder> stillLost;
    QList<std::tuple<QString, QString, bool>> findings;
    for (JournaledOrder order : std::as_const(m_lost)) {
        // Accepted orders of the same look whose spans meet hold the earliest matching records.
        // With one of them and two matching records, this order takes the later record.
        qsizetype reserved = 0;
        for (const JournaledOrder& accepted : std::as_const(m_followed)) {
            if (RechargeRecordMatch::sameOrder(order.placed.order, accepted.placed.order) &&
                LostOrderSearch::spansMeet(order.placed.sentAt, order.placed.acceptedAt,
                                           accepted.placed.sentAt, accepted.placed.acceptedAt))
                ++reserved;
        }
        const QString what = ledgerOrderText(order.placed.order);
        if (const QStringList* record =
                LostOrderSearch::find(order.placed.order, order.placed.sentAt,
                                      order.placed.acceptedAt, records, claimed, reserved)) {
            order.orderNumber = record->at(RechargeRecordMatch::OrderNumber);
            order.status = LostOrderSearch::statusOf(*record);
            claimed.insert(order.orderNumber);
            m_journal.saveOrder(order);
            // A record still in progress is followed like a freshly accepted order.
            if (order.status == BatchRowStatus::Processing) {
                m_followed.append(order);
                m_followUp.orderAccepted(m_generation, order.placed);
            }
            findings.append({QStringLiteral("订单已提交"),
                             what + QStringLiteral("，订单号 ") + order.orderNumber +
                                 QStringLiteral("，") + ledgerStateText(order.status),
                             true});
        } else if (now >= order.placed.acceptedAt.addMSecs(m_pace.settle.count())) {
            // Not placed: left to the user, who was told so; never looked for again (a new
            // order of the same look must not be taken for it).
            order.status = BatchRowStatus::Cancelled;
            m_journal.saveOrder(order);
            findings.append({QStringLiteral("未找到该订单，可以重新提交"), what, false});
        } else {
            // Neither found nor past acceptedAt plus settle: with acceptedAt 10:00:30 and a
            // five-minute settle, it is kept until 10:05:30 and cancelled at a look after that.
            stillLost.append(order);
        }
    }
    m_lost = stillLost;
    qCInfo(lcOrderLedger) << "looked for orders without an answer:" << findings.size() << "settled,"
                          << m_lost.size() << "still looked for";
    scheduleLook();
    // The signals go out only after the state is saved and the next look is scheduled. A slot that
    // logs out bumps the run, and the remaining findings are dropped.
    for (const auto& [title, details, placed] : std::as_const(findings)) {
        Q_EMIT lostOrderFound(title, details, placed);
        if (run != m_run)
            co_return;
    }
}

void OrderLedger::takeAnswer(const PlacedOrder& placed, const SettledOrder& order)
{
    // A followed order is matched by its target and the time it was sent.
    for (qsizetype i = 0; i < m_followed.size(); ++i) {
        JournaledOrder& followed = m_followed[i];
        if (followed.placed.order.target != placed.order.target ||
            followed.placed.sentAt != placed.sentAt)
            continue;
        // An answer with no known outcome only stops the following; the journal entry keeps its
        // earlier state.
        if (order.outcomeKnown) {
            followed.status = order.succeeded ? BatchRowStatus::Succeeded : BatchRowStatus::Failed;
            if (!order.orderNumber.isEmpty())
                followed.orderNumber = order.orderNumber;
            m_journal.saveOrder(followed);
        }
        m_followed.removeAt(i);
        return;
    }
}
