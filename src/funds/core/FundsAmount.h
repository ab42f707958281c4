#pragma once

#include <QString>

#include <optional>

// Money typed by the user on the funds pages (top-up, withdrawal and transfer amounts).
// The text is read as atof reads it (the leading number counts, other text reads 0), made
// absolute and rounded to two decimals; that value, written in plain decimal with two
// decimals, goes back into the field before anything is checked or sent.
//
// Texts that atof reads as "nan", "inf" or a number too large to be an amount of money
// count as no number at all: they normalise to "0.00" and are refused like any other
// zero amount, so they can never reach the service.
class FundsAmount
{
public:
    // Far above any balance, and small enough that cents stay exact in a double.
    static constexpr double Largest = 1e9;

    // The normalised value; 0 for text that is not a usable number.
    static double value(const QString& text);
    // The normalised text written back into the field: -50 -> "50.00", 1.005 -> "1.01"
    // (rounded half away from zero on the decimal digits typed), "abc" -> "0.00".
    static QString normalized(const QString& text);
    // True when the normalised value is more than 0 (with the usual tolerance).
    static bool positive(const QString& text);
};
