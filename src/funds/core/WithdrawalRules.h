#pragma once

#include <QString>

// The checks a withdrawal passes before it is sent, in the order they are made.
class WithdrawalRules
{
public:
    static constexpr double Minimum = 100;
    static constexpr double Maximum = 30000;

    enum class Refusal
    {
        None,
        NoCard,       // no card bound
        BadAmount,    // the field empty or exactly "0"
        AboveBalance, // more than the cash balance (tested before the minimum)
        BelowMinimum,
        AboveMaximum,
        Pending, // another withdrawal is still being processed
        NoPayPassword
    };

    struct Input
    {
        QString cardNumber;
        double fundsBalance = 0;
        double withdrawingFunds = 0;
        QString amountText;
        QString payPassword;
    };

    static Refusal check(const Input& input);
};
