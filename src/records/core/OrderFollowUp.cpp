#include "records/core/OrderFollowUp.h"

#include "protocol/Amount.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordsQueryExchange.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

QString rechargeKind()
{
    return QStringLiteral("缴费充值记录");
}

QString pendingState()
{
    return QStringLiteral("处理中");
}

// The columns of a recharge row (RecordKinds' layout of rechargeKind()).
enum Column
{
    OrderNumber,
    Type,
    Target,
    FaceValue,
    Price,
    State,
    Submitted,
    ColumnCount = 8
};

} // namespace

QString SettledOrder::noticeTitle() const
{
    return succeeded ? QStringLiteral("充值成功") : QStringLiteral("充值失败");
}

QString SettledOrder::details() const
{
    const QString credit = Amount::money(Amount::readDecimal(price));
    const QString money = succeeded ? QStringLiteral("，支出 %1 元").arg(credit)
                                    : QStringLiteral("，%1 元信用点已退回").arg(credit);
    return type + QLatin1Char(' ') + target + QStringLiteral("，面额 ") + faceValue + money +
           QStringLiteral("（订单号 ") + orderNumber + QStringLiteral("）");
}

QString SettledOrder::noticeText() const
{
    return noticeTitle() + QStringLiteral("：") + details();
}

OrderFollowUp::Pace OrderFollowUp::defaultPace()
{
    return {{5s, 10s, 30s, 60s}, 30min};
}

OrderFollowUp::OrderFollowUp(AccountState& account, ServiceClient& client, QObject* parent)
    : QObject(parent), m_account(account), m_client(client), m_pace(defaultPace())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { query(); });
    // The follow-up belongs to one sign-in.
    connect(&account, &AccountState::signedOut, this, &OrderFollowUp::stop);
    connect(&account, &AccountState::signedIn, this, &OrderFollowUp::stop);
}

void OrderFollowUp::orderAccepted(AccountState::Generation acceptedUnder)
{
    if (!m_account.isSignedIn() || !m_account.isCurrent(acceptedUnder))
        return;
    if (m_active && m_generation != acceptedUnder)
        stop();
    if (!m_active) {
        m_active = true;
        m_generation = acceptedUnder;
        m_since = QDate::currentDate();
    }
    ++m_unseen;
    m_step = 0;
    m_until.setRemainingTime(m_pace.window);
    // A query out now is followed by the first, shortest wait.
    if (!m_querying)
        scheduleNext();
}

void OrderFollowUp::stop()
{
    ++m_run;
    m_timer.stop();
    m_active = false;
    m_querying = false;
    m_unseen = 0;
    m_seen.clear();
}

void OrderFollowUp::scheduleNext()
{
    const bool waiting = m_unseen > 0 || std::any_of(m_seen.cbegin(), m_seen.cend(),
                                                     [](bool pending) { return pending; });
    if (!waiting || m_until.hasExpired() || m_pace.steps.isEmpty()) {
        stop();
        return;
    }
    const auto wait = m_pace.steps.at(std::min(m_step, m_pace.steps.size() - 1));
    ++m_step;
    m_timer.start(std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                     m_until.remainingTimeAsDuration())));
}

QCoro::Task<> OrderFollowUp::query()
{
    if (!m_active || !m_account.isSignedIn() || !m_account.isCurrent(m_generation)) {
        stop();
        co_return;
    }
    // Today's records, as the records view asks for them; from the day of the first
    // accepted order when midnight has passed since.
    const QDate today = QDate::currentDate();
    const QString preset =
        m_since < today ? RecordKinds::customPreset() : RecordKinds::presets().constFirst();
    const QString dateForm = QStringLiteral("yyyy-MM-dd");
    const Session& s = m_account.session();
    const QStringList fields = RecordsQueryExchange::requestFields(
        s.userName, s.loginPassword, rechargeKind(), preset,
        m_since.toString(dateForm) + QStringLiteral(" 00:00:00"),
        today.toString(dateForm) + QStringLiteral(" 23:59:59"), QString());

    const quint64 run = m_run;
    // An order accepted while the query is out may be missing from its reply: only the
    // orders accepted before it was sent are looked for in it.
    const int acceptedBefore = m_unseen;
    QPointer<OrderFollowUp> self(this);
    m_querying = true;
    const RecordsQueryOutcome outcome = co_await RecordsQueryExchange::run(m_client, fields);
    if (!self || run != m_run)
        co_return;
    m_querying = false;
    if (outcome.stale || !m_account.isCurrent(m_generation)) {
        stop();
        co_return;
    }
    if (outcome.kind == RecordsQueryOutcome::Kind::Found)
        takeRows(RecordsQueryExchange::table(outcome, rechargeKind()).rows, acceptedBefore);
    // takeRows reports, and whoever hears it may sign out: only a follow-up that is still
    // the same goes on.
    if (run == m_run)
        scheduleNext();
}

void OrderFollowUp::takeRows(const QList<QStringList>& rows, int acceptedBefore)
{
    QList<const QStringList*> recharges;
    for (const QStringList& row : rows) {
        if (row.size() == ColumnCount && RecordKinds::layoutForType(row.at(Type)) == rechargeKind())
            recharges.append(&row);
    }
    // The accepted orders are the newest (by submission time) of those not seen before.
    QList<const QStringList*> unseen;
    for (const QStringList* row : std::as_const(recharges)) {
        if (!m_seen.contains(row->at(OrderNumber)))
            unseen.append(row);
    }
    std::stable_sort(unseen.begin(), unseen.end(), [](const QStringList* a, const QStringList* b) {
        return a->at(Submitted) > b->at(Submitted);
    });
    unseen.resize(std::min<qsizetype>(unseen.size(), std::min(acceptedBefore, m_unseen)));
    m_unseen -= int(unseen.size());

    QList<SettledOrder> settled;
    for (const QStringList* row : std::as_const(recharges)) {
        const QString& number = row->at(OrderNumber);
        const QString& state = row->at(State);
        const bool followed = m_seen.value(number) || unseen.contains(row);
        const bool pending = state == pendingState();
        m_seen.insert(number, pending);
        if (!followed || pending)
            continue;
        const bool succeeded = state == QStringLiteral("成功");
        if (!succeeded && state != QStringLiteral("失败"))
            continue;
        settled.append({number, row->at(Type), row->at(Target), row->at(FaceValue), row->at(Price),
                        succeeded});
    }
    const quint64 run = m_run;
    for (const SettledOrder& order : std::as_const(settled)) {
        Q_EMIT orderSettled(order);
        if (run != m_run)
            return;
    }
    if (!settled.isEmpty())
        Q_EMIT ordersSettled();
}
