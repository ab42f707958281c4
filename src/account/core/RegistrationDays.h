#pragma once

#include <QDate>
#include <QString>

// Whole days from the registration date to today's local date (0 on the day itself).
class RegistrationDays
{
public:
    // registeredOn is read by dateOf; a text that is no date gives 0.
    static qint64 count(const QString& registeredOn, const QDate& today);
    // The date a registration text names, in any plain date form; invalid when none.
    static QDate dateOf(const QString& registeredOn);
};
