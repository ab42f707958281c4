#include "funds/core/WithdrawalRules.h"

#include "funds/core/FundsAmount.h"
#include "protocol/Amount.h"

#include <cmath>

WithdrawalRules::Refusal WithdrawalRules::check(const Input& input)
{
    if (input.cardNumber.isEmpty())
        return Refusal::NoCard;
    // Only an empty field and a bare "0" are refused here; any other text is read as money,
    // so "0.00" (a "0" that left the field) meets the balance or minimum check below.
    if (input.amountText.isEmpty() || input.amountText == QLatin1String("0"))
        return Refusal::BadAmount;
    const double amount = FundsAmount::value(input.amountText);
    if (Amount::greater(amount, input.fundsBalance))
        return Refusal::AboveBalance;
    if (!Amount::atLeast(amount, Minimum))
        return Refusal::BelowMinimum;
    if (Amount::greater(amount, Maximum))
        return Refusal::AboveMaximum;
    if (Amount::greater(std::fabs(input.withdrawingFunds), 0.0))
        return Refusal::Pending;
    if (input.payPassword.isEmpty())
        return Refusal::NoPayPassword;
    return Refusal::None;
}
