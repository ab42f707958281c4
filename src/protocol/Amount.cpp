#include "protocol/Amount.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace {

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
    // As C's atof reads it, whatever the locale: leading blanks and a sign, then the
    // longest decimal or hexadecimal ("0x") number; a value too small becomes zero and no
    // number at all is 0. "inf", "nan" and values too large for a double are no amount:
    // they read 0 as well, so no figure ever shows them.
    bool negative = false;
    const QByteArray rest = numberPart(text, &negative);
    const char* first = rest.constData();
    const char* last = first + rest.size();
    auto format = std::chars_format::general;
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(rest[2]))) {
        format = std::chars_format::hex;
        first += 2;
    }
    double value = 0;
    const std::from_chars_result read = std::from_chars(first, last, value, format);
    if (read.ec == std::errc::result_out_of_range) {
        // Out of range either way: a negative exponent underflows, anything else overflows.
        const QByteArray number = QByteArray(first, read.ptr - first).toLower();
        const qsizetype exponent = number.lastIndexOf(format == std::chars_format::hex ? 'p' : 'e');
        const bool tiny =
            exponent >= 0 && exponent + 1 < number.size() && number[exponent + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (read.ec != std::errc()) {
        value = 0;
    }
    if (!std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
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
    if (!std::isfinite(value))
        value = 0.0;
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
    if (!std::isfinite(value))
        value = 0.0;
    return QString::asprintf("%.13g", value);
}

QString Amount::normalizedTyped(const QString& text)
{
    const double typed = std::fabs(readDecimal(text));
    // Past 1e306 the scaling overflows; such a value has no decimals left to round anyway.
    const double rounded = std::round(typed * 100.0) / 100.0;
    return QString::asprintf("%.2f", std::isfinite(rounded) ? rounded : typed);
}
