#pragma once

#include <QString>

// The checks a fuel card order passes before the pay-password dialog opens. Lengths count
// code page 936 bytes; no other check (digits only, checksum) is made.
class FuelCardRules
{
public:
    // "中国石油": 16 long, beginning with "9"; "中国石化": 19 long, beginning with "100011".
    // Any other company accepts no card.
    static bool cardMatches(const QString& company, const QString& card);
    // The card holder's phone is 11 long.
    static bool phoneMatches(const QString& phone);
};
