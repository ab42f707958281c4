/*
 * Runs the local withdrawal checks in a fixed order and returns the first refusal, or None.
 * Because the balance check comes first, an amount of 80 against a balance of 50 yields
 * AboveBalance, whatever the minimum is.
 */
#include "funds/WithdrawalRules.h"

#include "funds/FundsAmount.h"
#include "protocol/Amount.h"

#include <cmath>

WithdrawalRules::Refusal WithdrawalRules::check(const Input& input)
{
    if (input.cardNumber.isEmpty())
        return Refusal::NoCard;
    // "0" and every text that normalises to no money at all ("0.00", "abc", "nan").
    if (input.amountText.isEmpty() || !FundsAmount::positive(input.amountText))
        return Refusal::BadAmount;
    const double amount = FundsAmount::value(input.amountText);
    if (Amount::greater(amount, input.fundsBalance))
        return Refusal::AboveBalance;
    if (!Amount::atLeast(amount, Minimum))
        return Refusal::BelowMinimum;
    if (Amount::greater(amount, Maximum))
        return Refusal::AboveMaximum;
    // A pending amount of either sign blocks the withdrawal.
    if (Amount::greater(std::fabs(input.withdrawingFunds), 0.0))
        return Refusal::Pending;
    if (input.payPassword.isEmpty())
        return Refusal::NoPayPassword;
    return Refusal::None;
}
