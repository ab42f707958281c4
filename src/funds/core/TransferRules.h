#pragma once

#include <QString>

// The checks of a transfer between the cash balance and the credit points, made on the
// normalised amount before the confirmation is asked.
class TransferRules
{
public:
    // Cash into credit points needs at least this much; credit points out have no minimum.
    static constexpr double MinimumIn = 50;

    enum class Direction
    {
        In,
        Out
    };
    enum class Refusal
    {
        None,
        NoAmount,     // empty or zero: the field takes the focus, nothing is said
        BelowMinimum, // transfers in only
        AboveBalance  // more than the cash balance (in) or the credit points (out)
    };

    // available: the cash balance for In, the credit balance for Out.
    static Refusal check(Direction direction, const QString& amountText, double available);
};
