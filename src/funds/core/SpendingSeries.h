#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The figures of the spending chart: per day of a window (the last thirty days by default)
// the credit spent on recharges, by recharge kind, and the credit balance at the end of the
// day. They come from the rows of a "缴费充值记录" records query (订单号, 类型, 号码, 面额,
// 支出, 状态, 提交时间, 反馈时间). A failed order gave its credit back and counts nothing.
// The balance is worked back from today's balance through the spending of the later days,
// so it shows what the recharges took; other movements of credit are not in these records.
class SpendingSeries
{
public:
    static constexpr int DefaultDays = 30;

    // The stacked kinds, bottom first: "话费", "流量", "腾讯", "油卡", "固话/宽带".
    static QStringList kinds();
    // The kind of a record type ("手机充值" gives "话费"); -1 when it is no recharge.
    static int kindOfType(const QString& type);

    // columns: the titles of the rows' columns, in order.
    static SpendingSeries of(const QStringList& columns, const QList<QStringList>& rows,
                             const QDate& lastDay, double creditNow, int days = DefaultDays);

    QList<QDate> days;
    // spend[kind][day], yuan.
    QList<QList<double>> spend;
    // Balance at the end of each day.
    QList<double> balance;

    double dayTotal(int day) const;
    double total() const;
    double largestDay() const;
};
