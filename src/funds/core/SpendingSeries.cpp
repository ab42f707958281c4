/*
 * Builds the spending chart data. A kinds-by-days grid of zeros covers the window ending at
 * lastDay and is filled from recharge rows that did not fail. The balances are then walked
 * backwards from the current credit. dayTotal sums one day across all kinds and feeds the backward
 * walk, total and largestDay.
 */
#include "funds/core/SpendingSeries.h"

#include "protocol/Amount.h"

#include <QDateTime>

#include <algorithm>

QStringList SpendingSeries::kinds()
{
    // The position in this list is the index kindOfType returns and the first index of spend.
    return {QStringLiteral("话费"), QStringLiteral("流量"), QStringLiteral("腾讯"),
            QStringLiteral("油卡"), QStringLiteral("固话/宽带")};
}

int SpendingSeries::kindOfType(const QString& type)
{
    if (type == QStringLiteral("手机充值"))
        return 0;
    if (type == QStringLiteral("流量充值"))
        return 1;
    if (type == QStringLiteral("腾讯充值"))
        return 2;
    if (type == QStringLiteral("油卡充值"))
        return 3;
    // Fixed-line and broadband recharges share the last kind.
    if (type == QStringLiteral("固话充值") || type == QStringLiteral("宽带充值"))
        return 4;
    return -1;
}

SpendingSeries SpendingSeries::of(const QStringList& columns, const QList<QStringList>& rows,
                                  const QDate& lastDay, double creditNow, int days)
{
    SpendingSeries series;
    // Zero or negative days become a one-day window, so days and spend are never empty.
    days = std::max(days, 1);
    // Example: with 30 days and lastDay on the 30th of a month, firstDay is the 1st.
    const QDate firstDay = lastDay.addDays(-(days - 1));
    for (int day = 0; day < days; ++day)
        series.days.append(firstDay.addDays(day));
    series.spend = QList<QList<double>>(kinds().size(), QList<double>(days, 0.0));

    const qsizetype typeColumn = columns.indexOf(QStringLiteral("类型"));
    const qsizetype spendColumn = columns.indexOf(QStringLiteral("支出"));
    const qsizetype stateColumn = columns.indexOf(QStringLiteral("状态"));
    const qsizetype timeColumn = columns.indexOf(QStringLiteral("提交时间"));
    // Without a type, spend or time column, the series returns with zero spending and an empty
    // balance list.
    if (typeColumn < 0 || spendColumn < 0 || timeColumn < 0)
        return series;
    // Spending after the window (the clock of the service ahead of ours) still took credit.
    double spentLater = 0;
    for (const QStringList& row : rows) {
        const int kind = kindOfType(row.value(typeColumn).trimmed());
        // A missing state column makes value(-1) return an empty string, so then no row counts as
        // failed.
        if (kind < 0 || row.value(stateColumn).trimmed() == QStringLiteral("失败"))
            continue;
        // Only the first 19 characters are parsed, so anything after the seconds is ignored. A
        // time that does not parse gives an invalid date and the row is skipped below.
        const QDate day = QDateTime::fromString(row.value(timeColumn).trimmed().left(19),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                              .date();
        const double spent = Amount::readDecimal(row.value(spendColumn));
        if (!day.isValid())
            continue;
        if (day > lastDay) {
            spentLater += spent;
            continue;
        }
        const qint64 index = firstDay.daysTo(day);
        // Rows dated before the window are dropped.
        if (index < 0)
            continue;
        series.spend[kind][index] += spent;
    }
    // End of the last day: today's balance and what was spent after it; each earlier day
    // ends with the credit that the next day's spending then took.
    series.balance = QList<double>(days, 0.0);
    // Example: with creditNow 50, spentLater 5 and 20 spent on the last day, the last day ends at
    // 55 and the day before at 75.
    double balance = creditNow + spentLater;
    for (int day = days - 1; day >= 0; --day) {
        series.balance[day] = balance;
        balance += series.dayTotal(day);
    }
    return series;
}

double SpendingSeries::dayTotal(int day) const
{
    double sum = 0;
    // value returns 0 for a day outside a kind's list instead of failing.
    for (const QList<double>& kind : spend)
        sum += kind.value(day);
    return sum;
}

double SpendingSeries::total() const
{
    double sum = 0;
    for (int day = 0; day < days.size(); ++day)
        sum += dayTotal(day);
    return sum;
}

double SpendingSeries::largestDay() const
{
    double largest = 0;
    for (int day = 0; day < days.size(); ++day)
        largest = std::max(largest, dayTotal(day));
    return largest;
}
