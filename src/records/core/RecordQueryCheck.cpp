/*
 * Checks a records query's custom dates and order number before sending, and writes the start and
 * end request fields as a whole day from midnight to 23:59:59.
 */
#include "records/core/RecordQueryCheck.h"

QString RecordQueryCheck::dates(const QDate& start, const QDate& end, const QDateTime& now)
{
    // daysTo is signed, so an end before the start gives a negative count and passes; 32 days
    // apart passes, 33 is refused.
    if (start.daysTo(end) > MaxDays)
        return QStringLiteral("查询的日期间隔不能超过一个月");
    // The pickers hold days; a day is "later than now" when it begins after now.
    if (now.secsTo(QDateTime(start, QTime(0, 0))) > 0)
        return QStringLiteral("起始日期不能大于今日");
    if (now.secsTo(QDateTime(end, QTime(0, 0))) > 0)
        return QStringLiteral("结束日期不能大于今日");
    return {};
}

QString RecordQueryCheck::orderNumber(const QString& text)
{
    // Only the length is checked, in UTF-16 units; any 16 characters pass.
    return text.size() == 16 ? QString() : QStringLiteral("请输入正确的订单号");
}

QString RecordQueryCheck::startField(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString RecordQueryCheck::endField(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}
