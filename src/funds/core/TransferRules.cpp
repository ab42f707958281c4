/*
 * Checks a transfer amount in a fixed order: presence first, then the minimum for transfers in,
 * then the available balance. It returns the first refusal met.
 */
#include "funds/core/TransferRules.h"

#include "funds/core/FundsAmount.h"
#include "protocol/Amount.h"

TransferRules::Refusal TransferRules::check(Direction direction, const QString& amountText,
                                            double available)
{
    if (amountText.isEmpty() || !FundsAmount::positive(amountText))
        return Refusal::NoAmount;
    const double amount = FundsAmount::value(amountText);
    if (direction == Direction::In && !Amount::atLeast(amount, MinimumIn))
        return Refusal::BelowMinimum;
    if (Amount::greater(amount, available))
        return Refusal::AboveBalance;
    return Refusal::None;
}
