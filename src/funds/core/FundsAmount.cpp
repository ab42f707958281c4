/*
 * Turns typed money text into a non-negative amount rounded to cents. The rounding works on the
 * decimal digits, not the binary value, and both the written-back text and the positive test come
 * from that one value.
 */
#include "funds/core/FundsAmount.h"

#include "protocol/Amount.h"

#include <cmath>

double FundsAmount::value(const QString& text)
{
    const double read = std::fabs(Amount::readDecimal(text));
    // NaN, infinity, 1e16 or more, and anything below 0.001 all give 0.
    if (!std::isfinite(read) || read >= Largest || read < 0.001)
        return 0;
    // Above 1e13 cents are no longer exact, so the value is returned unrounded.
    if (read > ExactCents)
        return read;
    // Round on the decimal digits (15 significant ones, as typed) rather than on the binary
    // value, so 1.005 gives 1.01 and 2.675 gives 2.68.
    const QString digits = QString::asprintf("%.15g", read);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction =
        (point < 0 ? QString() : digits.mid(point + 1)) + QStringLiteral("000");
    qint64 cents = whole.toLongLong() * 100 + fraction.left(2).toLongLong();
    // Example: "12.345" gives whole 12 and fraction "345000", so cents are 1234, plus one for the
    // '5', which makes 12.35.
    if (fraction.at(2) >= QLatin1Char('5'))
        ++cents;
    return static_cast<double>(cents) / 100.0;
}

QString FundsAmount::normalized(const QString& text)
{
    return QString::asprintf("%.2f", value(text));
}

bool FundsAmount::positive(const QString& text)
{
    return Amount::greater(value(text), 0.0);
}
