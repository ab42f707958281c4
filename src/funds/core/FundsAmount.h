#pragma once

#include <QString>

#include <optional>

// Money typed by the user on the funds pages (top-up, withdrawal and transfer amounts).
// The text is read as atof reads it (the leading number counts, other text reads 0), made
// absolute and rounded to two decimals; that value, written in plain decimal with two
// decimals, goes back into the field before anything is checked or sent.
//
// Texts that atof reads as "nan", "inf" or a number whose money text no longer fits an
// amount field count as no number at all: they normalise to "0.00" and are refused like
// any other zero amount, so they can never reach the service. Anything smaller is the
// amount typed, however far above the balance: the checks refuse it as such.
class FundsAmount
{
public:
    // The largest amount kept: "9999999999999999.99" still fits the 20 characters of an
    // amount field, so what is written back reads as the same amount.
    static constexpr double Largest = 1e16;
    // Up to here cents stay exact in a double; above it the cents no longer count.
    static constexpr double ExactCents = 1e13;

    // The normalised value; 0 for text that is not a usable number.
    static double value(const QString& text);
    // The normalised text written back into the field: -50 -> "50.00", 1.005 -> "1.01"
    // (rounded half away from zero on the decimal digits typed), "abc" -> "0.00".
    static QString normalized(const QString& text);
    // True when the normalised value is more than 0 (with the usual tolerance).
    static bool positive(const QString& text);
};
