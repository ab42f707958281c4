/*
 * Follows the recharge orders the client has placed until their records show a final state, then
 * reports them. Each accepted order is appended to m_orders and restarts the polling pace. A
 * single-shot timer runs query, which fetches the recharge records since the first order's day and
 * lets identify give record numbers to orders. takeRows then reports the orders whose records read
 * success or failure, and the next wait is scheduled. m_run counts stops, so a reply or a signal
 * loop that outlives a stop does nothing more. Claimed numbers survive stops within one login
 * generation.
 */
#include "records/core/OrderFollowUp.h"

#include "protocol/Amount.h"
#include "records/core/RechargeRecordMatch.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordsQueryExchange.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

QString rechargeKind()
{
    return QStringLiteral("缴费充值记录");
}

} // namespace

QString SettledOrder::noticeTitle() const
{
    // Without a known outcome, the title says only that the recharge was handled.
    if (!outcomeKnown)
        return QStringLiteral("充值已处理");
    return succeeded ? QStringLiteral("充值成功") : QStringLiteral("充值失败");
}

QString SettledOrder::details() const
{
    // Type, target and face value come from the record, or from the order itself for lookalikes.
    const QString order = type + QLatin1Char(' ') + target + QStringLiteral("，面额 ") + faceValue;
    if (!outcomeKnown)
        return order + QStringLiteral("（同一时间另有相同的订单，结果请在缴费充值记录中查看）");
    // The price text is read as a decimal and formatted as money; a success spends it, while a
    // failure returns it as credit.
    const QString credit = Amount::money(Amount::readDecimal(price));
    const QString money = succeeded ? QStringLiteral("，支出 %1 元").arg(credit)
                                    : QStringLiteral("，%1 元信用点已退回").arg(credit);
    // A known outcome with no single number happens when every lookalike record settled the same
    // way.
    if (orderNumber.isEmpty())
        return order + money + QStringLiteral("（同一时间另有相同的订单，订单号无法确定）");
    return order + money + QStringLiteral("（订单号 ") + orderNumber + QStringLiteral("）");
}

QString SettledOrder::noticeText() const
{
    return noticeTitle() + QStringLiteral("：") + details();
}

OrderFollowUp::Pace OrderFollowUp::defaultPace()
{
    // Waits of 5, 10 and 30 seconds, then 60 seconds repeating, for at most 30 minutes after the
    // latest accepted order.
    return {{5s, 10s, 30s, 60s}, 30min};
}

QStringList OrderFollowUp::rechargeRecordsFields(const Session& session, const QDate& since)
{
    // Today's records; from the day of the first order when midnight has passed since.
    const QDate today = QDate::currentDate();
    // Orders since yesterday use the custom preset from yesterday 00:00:00 to today 23:59:59.
    // Orders from today use the first preset, and the date fields are sent anyway.
    const QString preset =
        since < today ? RecordKinds::customPreset() : RecordKinds::presets().constFirst();
    const QString dateForm = QStringLiteral("yyyy-MM-dd");
    return RecordsQueryExchange::requestFields(
        session.userName, session.loginPassword, rechargeKind(), preset,
        since.toString(dateForm) + QStringLiteral(" 00:00:00"),
        today.toString(dateForm) + QStringLiteral(" 23:59:59"), QString());
}

QList<QStringList> OrderFollowUp::rechargeRows(const QList<QStringList>& rows)
{
    QList<QStringList> recharges;
    for (const QStringList& row : rows) {
        // Only rows with the recharge record's column count and a type that maps to the recharge
        // layout are kept; takeRows applies the same filter.
        if (row.size() == RechargeRecordMatch::ColumnCount &&
            RecordKinds::layoutForType(row.at(RechargeRecordMatch::Type)) == rechargeKind())
            recharges.append(row);
    }
    return recharges;
}

OrderFollowUp::OrderFollowUp(AccountState& account, ServiceClient& client, QObject* parent)
    : QObject(parent), m_account(account), m_client(client), m_pace(defaultPace())
{
    // Single-shot, so each wait is started explicitly by scheduleNext.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { query(); });
    // The follow-up belongs to one login.
    connect(&account, &AccountState::loggedOut, this, &OrderFollowUp::stop);
    // A new login also stops the follow-up, so orders of one login are never followed under
    // another.
    connect(&account, &AccountState::loggedIn, this, &OrderFollowUp::stop);
}

void OrderFollowUp::orderAccepted(AccountState::Generation acceptedUnder, const PlacedOrder& order)
{
    // An order accepted under an older or ended login is ignored.
    if (!m_account.isLoggedIn() || !m_account.isCurrent(acceptedUnder))
        return;
    // A follow-up still running for another generation is stopped before this one starts.
    if (m_active && m_generation != acceptedUnder)
        stop();
    if (!m_active) {
        m_active = true;
        m_generation = acceptedUnder;
        m_since = QDate::currentDate();
    }
    // Claimed numbers are kept across stops within a generation, so a record already reported is
    // never matched to a later order.
    if (m_claimedUnder != acceptedUnder) {
        m_claimed.clear();
        m_claimedUnder = acceptedUnder;
    }
    // Each order gets a rising serial and starts with no number, no lookalikes and no report.
    m_orders.append({order, ++m_accepted, {}, {}, false});
    // Every new order restarts the pace at its first step and resets the full window.
    m_step = 0;
    m_until.setRemainingTime(m_pace.window);
    // A query out now is followed by the first, shortest wait.
    if (!m_querying)
        scheduleNext();
}

void OrderFollowUp::stop()
{
    // Bumping m_run marks every query or signal loop already running as stale.
    ++m_run;
    m_timer.stop();
    m_active = false;
    m_querying = false;
    m_orders.clear();
}

void OrderFollowUp::scheduleNext()
{
    const bool waiting = std::any_of(m_orders.cbegin(), m_orders.cend(),
                                     [](const Followed& order) { return !order.reported; });
    // Stops when every order has been reported, when the window has run out or when no steps are
    // configured.
    if (!waiting || m_until.hasExpired() || m_pace.steps.isEmpty()) {
        stop();
        return;
    }
    // With m_step at 0, 1 and 2 the waits are 5, 10 and 30 seconds; from 3 on, the last step of 60
    // seconds repeats.
    const auto wait = m_pace.steps.at(std::min(m_step, m_pace.steps.size() - 1));
    ++m_step;
    // The wait is cut to what remains of the window, so with 20 seconds left a 60-second step
    // becomes 20.
    m_timer.start(std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                     m_until.remainingTimeAsDuration())));
}

QCoro::Task<> OrderFollowUp::query()
{
    // Checked when the timer fires, since a logout or a changed generation may have come in
    // meanwhile.
    if (!m_active || !m_account.isLoggedIn() || !m_account.isCurrent(m_generation)) {
        stop();
        co_return;
    }
    const QStringList fields = rechargeRecordsFields(m_account.session(), m_since);
    const quint64 run = m_run;
    // An order accepted while the query is out may be missing from its reply: only the
    // orders accepted before it was sent are looked for in it.
    const quint64 acceptedBefore = m_accepted;
    QPointer<OrderFollowUp> self(this);
    m_querying = true;
    const RecordsQueryOutcome outcome = co_await RecordsQueryExchange::run(m_client, fields);
    // A stop during the await changes m_run, and this reply is then dropped.
    if (!self || run != m_run)
        co_return;
    m_querying = false;
    // A stale reply or a changed login ends the follow-up.
    if (outcome.stale || !m_account.isCurrent(m_generation)) {
        stop();
        co_return;
    }
    // Any other outcome kind, such as no records, takes no rows, but the next try is still
    // scheduled.
    if (outcome.kind == RecordsQueryOutcome::Kind::Found)
        takeRows(RecordsQueryExchange::table(outcome, rechargeKind()).rows, acceptedBefore);
    // takeRows reports, and whoever hears it may log out: only a follow-up that is still
    // the same goes on.
    if (run == m_run)
        scheduleNext();
}

void OrderFollowUp::identify(const QList<const QStringList*>& recharges, quint64 acceptedBefore)
{
    // Orders of one look (same type, number, face value and price) are told apart together:
    // which of this client's identical orders a record is does not matter, whether it is
    // one of them does.
    QSet<qsizetype> done;
    // Only unnumbered, unreported orders accepted before the query was sent can start or join a
    // group.
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        const Followed& first = m_orders.at(i);
        if (done.contains(i) || !first.number.isEmpty() || first.reported ||
            first.serial > acceptedBefore)
            continue;
        QList<qsizetype> group;
        for (qsizetype j = i; j < m_orders.size(); ++j) {
            const Followed& other = m_orders.at(j);
            if (other.number.isEmpty() && !other.reported && other.serial <= acceptedBefore &&
                RechargeRecordMatch::sameOrder(first.placed.order, other.placed.order))
                group.append(j);
        }
        done.unite(QSet<qsizetype>(group.cbegin(), group.cend()));
        // The time window runs from the group's earliest send to its latest acceptance, widened by
        // ClockSlack on both sides.
        QDateTime from = first.placed.sentAt;
        QDateTime to = first.placed.acceptedAt;
        for (qsizetype j : std::as_const(group)) {
            from = std::min(from, m_orders.at(j).placed.sentAt);
            to = std::max(to, m_orders.at(j).placed.acceptedAt);
        }
        from = from.addSecs(-ClockSlack.count());
        to = to.addSecs(ClockSlack.count());
        QList<const QStringList*> matches;
        // Records whose number is already claimed are left out, so a number is never given to two
        // orders.
        for (const QStringList* row : recharges) {
            if (!m_claimed.contains(row->at(RechargeRecordMatch::OrderNumber)) &&
                RechargeRecordMatch::matches(first.placed.order, *row, from, to))
                matches.append(row);
        }
        // For example, two identical orders and three matching records give both orders all three
        // numbers as lookalikes.
        if (matches.size() > group.size()) {
            // More such records than such orders of ours: which are ours cannot be told.
            QStringList numbers;
            for (const QStringList* row : std::as_const(matches))
                numbers.append(row->at(RechargeRecordMatch::OrderNumber));
            for (qsizetype j : std::as_const(group))
                m_orders[j].lookalikes = numbers;
            continue;
        }
        // Otherwise the records, in the order of their submitted-time text, go to the group
        // members in acceptance order. With fewer records than orders, the later orders wait for
        // another reply.
        std::stable_sort(matches.begin(), matches.end(),
                         [](const QStringList* a, const QStringList* b) {
                             return a->at(RechargeRecordMatch::Submitted) <
                                    b->at(RechargeRecordMatch::Submitted);
                         });
        for (qsizetype k = 0; k < matches.size(); ++k) {
            Followed& order = m_orders[group.at(k)];
            order.number = matches.at(k)->at(RechargeRecordMatch::OrderNumber);
            order.lookalikes.clear();
            m_claimed.insert(order.number);
        }
    }
}

void OrderFollowUp::takeRows(const QList<QStringList>& rows, quint64 acceptedBefore)
{
    QList<const QStringList*> recharges;
    // These pointers point into rows and are used only while takeRows runs.
    QHash<QString, const QStringList*> byNumber;
    for (const QStringList& row : rows) {
        if (row.size() == RechargeRecordMatch::ColumnCount &&
            RecordKinds::layoutForType(row.at(RechargeRecordMatch::Type)) == rechargeKind()) {
            recharges.append(&row);
            byNumber.insert(row.at(RechargeRecordMatch::OrderNumber), &row);
        }
    }
    // Numbers are assigned first, so orders identified by this reply can be reported from it.
    identify(recharges, acceptedBefore);

    const QString succeededState = QStringLiteral("成功");
    const QString failedState = QStringLiteral("失败");
    QList<std::pair<PlacedOrder, SettledOrder>> settled;
    for (Followed& order : m_orders) {
        if (order.reported)
            continue;
        if (!order.number.isEmpty()) {
            const QStringList* row = byNumber.value(order.number);
            if (!row)
                continue;
            const QString& state = row->at(RechargeRecordMatch::State);
            // A record in any other state leaves the order waiting for a later reply.
            if (state != succeededState && state != failedState)
                continue;
            order.reported = true;
            settled.append(
                {order.placed,
                 SettledOrder{order.number, row->at(RechargeRecordMatch::Type),
                              row->at(RechargeRecordMatch::Target),
                              row->at(RechargeRecordMatch::FaceValue),
                              row->at(RechargeRecordMatch::Price), state == succeededState, true}});
            continue;
        }
        if (order.lookalikes.isEmpty())
            continue;
        // Reported for what is known once every record it may be has been answered.
        int succeeded = 0;
        int failed = 0;
        QString type;
        // A lookalike number missing from this reply counts as neither success nor failure, which
        // keeps the order waiting.
        for (const QString& number : std::as_const(order.lookalikes)) {
            const QStringList* row = byNumber.value(number);
            if (!row)
                continue;
            type = row->at(RechargeRecordMatch::Type);
            succeeded += row->at(RechargeRecordMatch::State) == succeededState;
            failed += row->at(RechargeRecordMatch::State) == failedState;
        }
        if (succeeded + failed < order.lookalikes.size())
            continue;
        // Three lookalikes with two successes and one failure report an unknown outcome; three
        // successes report a success with no order number.
        order.reported = true;
        // All lookalike numbers are claimed, so the next group of the same look does not match
        // them again.
        for (const QString& number : std::as_const(order.lookalikes))
            m_claimed.insert(number);
        const PendingOrder& sent = order.placed.order;
        settled.append({order.placed, SettledOrder{QString(), type, sent.target, sent.denomination,
                                                   sent.priceText(), failed == 0,
                                                   succeeded == 0 || failed == 0}});
    }
    // Reports are collected first and emitted after the loop, since a listener may stop the
    // follow-up and clear m_orders.
    const quint64 run = m_run;
    for (const auto& [placed, order] : std::as_const(settled)) {
        Q_EMIT placedOrderSettled(placed, order);
        // A stop inside a handler, such as a logout, ends the reporting at once.
        if (run != m_run)
            return;
        Q_EMIT orderSettled(order);
        if (run != m_run)
            return;
    }
    // Emitted once, after all reports of this reply have gone out.
    if (!settled.isEmpty())
        Q_EMIT ordersSettled();
}
