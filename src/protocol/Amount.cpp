#include "protocol/Amount.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace {

// C's number conversions in the "C" locale, whatever locale the process runs in.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Skips C white space, then returns the start of the number and whether it is negative.
QByteArray numberPart(const QString& text, bool* negative)
{
    QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    *negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        *negative = bytes[i] == '-';
        ++i;
    }
    return bytes.mid(i);
}

} // namespace

double Amount::readDecimal(const QString& text)
{
    // strtod is what atof is made of: decimal and hexadecimal forms, "inf", "nan",
    // huge values and underflow all come out as atof gives them.
    const QByteArray bytes = text.toLatin1();
    return strtod_l(bytes.constData(), nullptr, cLocale());
}

int Amount::readWhole(const QString& text)
{
    bool negative = false;
    const QByteArray rest = numberPart(text, &negative);
    long long value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

QString Amount::money(double value)
{
    const QString fixed = QString::asprintf("%.2f", value);
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    QString digits = negative ? fixed.mid(1) : fixed;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    const QString fraction = digits.mid(point);
    for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

QString Amount::plain(double value)
{
    return QString::asprintf("%.13g", value);
}

QString Amount::normalizedTyped(const QString& text)
{
    const double value = std::round(std::fabs(readDecimal(text)) * 100.0) / 100.0;
    return QString::asprintf("%.2f", value);
}
