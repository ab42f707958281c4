#pragma once

#include <QString>

// The card numbers the demo service knows: a card number is 16 to 19 digits; its first six
// digits name the bank and the card kind.
class BankCardCatalog
{
public:
    enum class Kind
    {
        Malformed,
        Unknown,
        Debit,
        Credit
    };
    struct Card
    {
        Kind kind = Kind::Malformed;
        QString bankName; // one of the client's four banks, or another bank's name
        QString remark;   // the card product
    };

    static bool wellFormed(const QString& number);
    static Card lookUp(const QString& number);
};
