#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The local checks of a records query, made before anything is sent. Each returns the
// refusal text, or empty when the query may go out.
class RecordQueryCheck
{
public:
    // The longest custom range, end date minus start date in days.
    static constexpr int MaxDays = 32;

    // Custom dates: the range, then the start and the end against now. An end before the
    // start is not refused.
    static QString dates(const QDate& start, const QDate& end, const QDateTime& now);
    // The order number of an order-number lookup: exactly 16 characters.
    static QString orderNumber(const QString& text);

    // Request fields 5 and 6: the day with " 00:00:00" / " 23:59:59".
    static QString startField(const QDate& date);
    static QString endField(const QDate& date);
};
