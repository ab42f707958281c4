/*
 * Reads recharge rows out of a records reply and picks the one belonging to an order whose answer
 * was lost. find widens the order's span by OrderFollowUp's clock slack. It keeps the unclaimed
 * records that RechargeRecordMatch accepts and skips those reserved for accepted orders of the
 * same look.
 */
#include "batch/core/LostOrderSearch.h"

#include "payment/core/PendingOrder.h"
#include "records/core/OrderFollowUp.h"
#include "records/core/RechargeRecordMatch.h"
#include "records/core/RecordsQueryExchange.h"

#include <algorithm>

QList<QStringList> LostOrderSearch::recharges(const RecordsQueryOutcome& outcome)
{
    // Any other outcome, the no-records reply included, gives no rows.
    if (outcome.kind != RecordsQueryOutcome::Kind::Found)
        return {};
    return OrderFollowUp::rechargeRows(
        RecordsQueryExchange::table(outcome, QStringLiteral("缴费充值记录")).rows);
}

BatchRowStatus LostOrderSearch::statusOf(const QStringList& record)
{
    const QString& state = record.at(RechargeRecordMatch::State);
    if (state == QStringLiteral("成功"))
        return BatchRowStatus::Succeeded;
    if (state == QStringLiteral("失败"))
        return BatchRowStatus::Failed;
    return BatchRowStatus::Processing;
}

bool LostOrderSearch::spansMeet(const QDateTime& sentA, const QDateTime& reachedA,
                                const QDateTime& sentB, const QDateTime& reachedB)
{
    const qint64 slack = OrderFollowUp::ClockSlack.count();
    // Two spans meet when each starts no later than the other ends, with every start moved earlier
    // and every end later by the slack (its count used as seconds). With a slack of 60, spans
    // 10:00–10:01 and 10:02–10:03 meet.
    return sentA.addSecs(-slack) <= reachedB.addSecs(slack) &&
           sentB.addSecs(-slack) <= reachedA.addSecs(slack);
}

const QStringList* LostOrderSearch::find(const PendingOrder& order, const QDateTime& sentAt,
                                         const QDateTime& reachedBy,
                                         const QList<QStringList>& records,
                                         const QSet<QString>& claimed, qsizetype reserved)
{
    const qint64 slack = OrderFollowUp::ClockSlack.count();
    const QDateTime from = sentAt.addSecs(-slack);
    const QDateTime to = reachedBy.addSecs(slack);
    // Pointers into records, so the returned one stays valid only as long as the caller's list.
    QList<const QStringList*> matches;
    for (const QStringList& record : records) {
        if (!claimed.contains(record.at(RechargeRecordMatch::OrderNumber)) &&
            RechargeRecordMatch::matches(order, record, from, to))
            matches.append(&record);
    }
    // With two matches, reserved 2 gives nullptr and reserved 1 gives the later of the two.
    if (matches.size() <= reserved)
        return nullptr;
    // The submitted column is compared as text; the stable sort keeps records of equal text in the
    // reply's order.
    std::stable_sort(
        matches.begin(), matches.end(), [](const QStringList* a, const QStringList* b) {
            return a->at(RechargeRecordMatch::Submitted) < b->at(RechargeRecordMatch::Submitted);
        });
    return matches.at(reserved);
}
