/*
 * Converts between amounts held as whole cents and their text: a fixed two-decimal form, a
 * shortened display form and a strict parser.
 */
#include "stores/Cents.h"

#include "protocol/Amount.h"

#include <QRegularExpression>

QString Cents::text(qint64 cents)
{
    // The sign is split off so the remainder is never negative. For example, -5 gives magnitude 5
    // and becomes "-0.05".
    const bool negative = cents < 0;
    const qint64 magnitude = negative ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Cents::plain(qint64 cents)
{
    return Amount::plain(static_cast<double>(cents) / 100.0);
}

std::optional<qint64> Cents::parse(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString fraction = match.captured(2);
    // The fraction is padded on the right. So "150.5" gives 150 * 100 + 50 = 15050, and "150"
    // gives 15000.
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    return match.captured(1).toLongLong() * 100 + fraction.toLongLong();
}
