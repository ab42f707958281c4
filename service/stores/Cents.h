#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Money is kept in whole cents (fen) so that balances never drift.
class Cents
{
public:
    // "1234.50": two decimals, no grouping; the form of every amount field of a reply.
    static QString text(qint64 cents);
    // printf "%.13g" of the yuan value, as prices are shown and sent: 9850 -> "98.5".
    static QString plain(qint64 cents);
    // The one reading of an amount text, as the client sends them and the data file keeps
    // them ("150", "150.5", "150.00"): digits with at most two decimals; nothing for any other
    // text (a sign, an exponent, "nan", blanks, ten digits or more before the point).
    static std::optional<qint64> parse(const QString& text);
};
