#pragma once

#include "batch/core/BatchRow.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

struct PendingOrder;
struct RecordsQueryOutcome;

// Finds a recharge order whose answer never came back in the account's recharge records
// ("缴费充值记录"): a record that names what was sent (type, number, face value, price) and
// was submitted between the request going out and the latest it can have reached the
// service, give or take the follow-up's clock slack, and that no other order of the account
// has been given.
class LostOrderSearch
{
public:
    // The recharge rows of a records reply ("没有找到记录": none).
    static QList<QStringList> recharges(const RecordsQueryOutcome& outcome);
    // 成功, 失败, or 处理中 for anything else.
    static BatchRowStatus statusOf(const QStringList& record);
    // Whether two orders' spans (sent, reached by) overlap once widened by the clock slack.
    static bool spansMeet(const QDateTime& sentA, const QDateTime& reachedA, const QDateTime& sentB,
                          const QDateTime& reachedB);
    // The order's record among those not claimed, after skipping `reserved` of them (taken by
    // accepted orders of the same look not yet told apart), earliest first; nullptr when
    // there is none.
    static const QStringList* find(const PendingOrder& order, const QDateTime& sentAt,
                                   const QDateTime& reachedBy, const QList<QStringList>& records,
                                   const QSet<QString>& claimed, qsizetype reserved = 0);
};
