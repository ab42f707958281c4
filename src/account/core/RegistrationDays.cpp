#include "account/core/RegistrationDays.h"

#include <QRegularExpression>

QDate RegistrationDays::dateOf(const QString& registeredOn)
{
    // Year, month and day at the start of the text, in any of the plain forms: separated by
    // "-", "/", ".", ":" or blanks ("2026-12-03", "2026/12/3", "2026.12.03"), written with
    // 年, 月 and 日, or eight digits ("20261203"). A time of day after the date is ignored.
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{4})\\s*([-/.:\\s])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{1,2})(?!\\d)"));
    static const QRegularExpression written(
        QStringLiteral("^(\\d{4})\\s*年\\s*(\\d{1,2})\\s*月\\s*(\\d{1,2})\\s*日?"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?!\\d)"));
    const QString text = registeredOn.trimmed();
    QRegularExpressionMatch match = separated.match(text);
    if (match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(3).toInt(),
                     match.captured(4).toInt());
    match = written.match(text);
    if (!match.hasMatch())
        match = compact.match(text);
    if (match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    return {};
}

qint64 RegistrationDays::count(const QString& registeredOn, const QDate& today)
{
    const QDate date = dateOf(registeredOn);
    if (!date.isValid() || !today.isValid())
        return 0;
    return date.daysTo(today);
}
