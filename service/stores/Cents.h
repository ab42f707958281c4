#pragma once

#include <QString>
#include <QtGlobal>

// Money is kept in whole cents (fen) so that balances never drift.
class Cents
{
public:
    // "1234.50": two decimals, no grouping; the form of every amount field of a reply.
    static QString text(qint64 cents);
    // printf "%.13g" of the yuan value, as prices are shown and sent: 9850 -> "98.5".
    static QString plain(qint64 cents);
    // A yuan amount rounded to the nearest cent.
    static qint64 fromYuan(double yuan);
};
