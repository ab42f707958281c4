#pragma once

#include <QString>

// Reading, writing and comparing amounts the way the whole program does it.
class Amount
{
public:
    static constexpr double Tolerance = 0.0000001;

    // The leading number of the text, as C's atof reads it; 0 when there is none or when
    // it is not finite ("nan", "inf", "1e309").
    static double readDecimal(const QString& text);
    // The leading whole number of the text, as C's atoi reads it; 0 when there is none.
    static int readWhole(const QString& text);

    // Two decimals with "," between groups of three integer digits: 1234.5 -> "1,234.50".
    // A value that is not finite is written as 0 (here and in plain()).
    static QString money(double value);
    // printf "%.13g": 98.5 -> "98.5", 100 -> "100".
    static QString plain(double value);
    // Typed money: absolute value rounded to two decimals, as written back into its field.
    static QString normalizedTyped(const QString& text);

    // a >= b and a > b with the tolerance above.
    static bool atLeast(double a, double b) { return a - b >= -Tolerance; }
    static bool greater(double a, double b) { return a - b > Tolerance; }
};
