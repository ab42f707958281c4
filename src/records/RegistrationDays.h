#pragma once

#include <QDate>
#include <QString>

// Whole days from the registration date to today's local date (0 on the day itself).
class RegistrationDays
{
public:
    // registeredOn is read as "yyyy-MM-dd"; a time of day after the date is ignored, and a
    // text that is no date gives 0.
    static qint64 count(const QString& registeredOn, const QDate& today);
};
