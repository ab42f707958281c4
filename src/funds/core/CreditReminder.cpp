/*
 * Stores the low-credit threshold in an INI file under the user's generic configuration folder and
 * turns successive credit balances into one fellBelow per drop below it. Every threshold read or
 * write reopens that file, so observe always compares against the latest stored value.
 */
#include "funds/core/CreditReminder.h"

#include "protocol/Amount.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString ThresholdKey = QStringLiteral("credit/threshold");

} // namespace

CreditReminder::CreditReminder(QObject* parent) : QObject(parent) {}

QString CreditReminder::settingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vardelo/reminder.ini"));
}

double CreditReminder::threshold()
{
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return std::max(0.0, settings.value(ThresholdKey, 0.0).toDouble());
}

void CreditReminder::setThreshold(double threshold)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(ThresholdKey, std::max(0.0, threshold));
}

void CreditReminder::observe(double creditBalance)
{
    const double limit = threshold();
    // A zero threshold means off. Example: with a limit of 100, the balances 120, 90 and 80 emit
    // only at 90; a later 100 clears m_below, so the next drop emits again.
    const bool below = limit > 0 && Amount::greater(limit, creditBalance);
    if (below && !m_below)
        Q_EMIT fellBelow(creditBalance, limit);
    m_below = below;
}
