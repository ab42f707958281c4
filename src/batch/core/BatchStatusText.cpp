/*
 * Builds the text lines shown under the batch table from the rows, the runner's state, its stop
 * reason and its progress figures. Each function works on its arguments alone and keeps no state.
 */
#include "batch/core/BatchStatusText.h"

#include "batch/core/BatchRowText.h"
#include "protocol/Amount.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

QString BatchStatusText::counts(const QList<BatchRow>& rows)
{
    // The map orders the statuses by their enum value, so the parts come in that order, and a
    // status with no rows does not appear.
    QMap<BatchRowStatus, int> counts;
    for (const BatchRow& row : rows)
        counts[row.status] += 1;
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << BatchRowText::status(it.key()) + QLatin1Char(' ') + QString::number(it.value());
    return QStringLiteral("共 %1 行：").arg(rows.size()) + parts.join(QStringLiteral("，"));
}

QString BatchStatusText::money(const QList<BatchRow>& rows, double creditBalance)
{
    double cost = 0;
    for (const BatchRow& row : rows) {
        // Processing rows count as spent: the service has accepted them even though their result
        // is not in.
        if (row.status == BatchRowStatus::Succeeded || row.status == BatchRowStatus::Processing)
            cost += row.price;
    }
    return QStringLiteral("已受理金额 %1元 · 信用点余额 %2元")
        .arg(Amount::money(cost), Amount::money(creditBalance));
}

QString BatchStatusText::runLine(BatchRunner::State state, const QString& stopReason)
{
    using State = BatchRunner::State;
    switch (state) {
    case State::Idle:
        // Idle with no reason means the rows are waiting for another start with the pay password.
        return stopReason.isEmpty()
                   ? QStringLiteral("待提交的行等待“继续充值”（需再次输入支付密码）")
                   : QStringLiteral("已停止：") + stopReason;
    case State::Running:
        return QStringLiteral("正在逐笔提交…");
    case State::Paused:
        return QStringLiteral("已暂停：已发出的订单照常等待结果，其余的行暂不提交");
    case State::Reconciling:
        return QStringLiteral("有订单没有收到回复，正在充值记录中核对，核对完才继续提交");
    case State::Finished:
        return QStringLiteral("本批已处理完毕；处理中的订单会继续跟进结果");
    }
    return QString();
}

QString BatchStatusText::progressLine(const QList<BatchRow>& rows, BatchRunner::State state,
                                      int settled, int total, qint64 secondsLeft)
{
    if (state == BatchRunner::State::Paused)
        return QStringLiteral("已暂停");
    // A time is shown only while some rows are unsettled. For example, 125 seconds reads "预计剩余 2 分
    // 05 秒", with the seconds padded to two digits.
    if (settled < total) {
        if (secondsLeft < 0)
            return QStringLiteral("剩余时间估算中");
        if (secondsLeft < 60)
            return QStringLiteral("预计剩余 %1 秒").arg(secondsLeft);
        return QStringLiteral("预计剩余 %1 分 %2 秒")
            .arg(secondsLeft / 60)
            .arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
    }
    // Once every row has settled, any Processing row means results are still being followed.
    const bool awaited = std::any_of(rows.cbegin(), rows.cend(), [](const BatchRow& row) {
        return row.status == BatchRowStatus::Processing;
    });
    return awaited ? QStringLiteral("已全部提交，等待充值结果") : QStringLiteral("全部完成");
}
