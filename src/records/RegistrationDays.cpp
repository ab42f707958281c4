/*
 * Reads the first ten trimmed characters as the date; a date after today gives a negative count.
 */
#include "records/RegistrationDays.h"

qint64 RegistrationDays::count(const QString& registeredOn, const QDate& today)
{
    const QDate date =
        QDate::fromString(registeredOn.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid() || !today.isValid())
        return 0;
    return date.daysTo(today);
}
