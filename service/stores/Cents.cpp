#include "stores/Cents.h"

#include "protocol/Amount.h"

#include <cmath>

QString Cents::text(qint64 cents)
{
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

qint64 Cents::fromYuan(double yuan)
{
    // Far beyond any balance; keeps absurd inputs from overflowing.
    constexpr qint64 Limit = 100'000'000'000'000LL;
    if (std::isnan(yuan))
        return 0;
    if (std::fabs(yuan) > 1e12)
        return yuan < 0 ? -Limit : Limit;
    return static_cast<qint64>(std::llround(yuan * 100.0));
}
