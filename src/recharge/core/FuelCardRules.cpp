/*
 * Checks a fuel card's byte length and prefix for each company, and checks the phone by its length
 * alone.
 */
#include "recharge/core/FuelCardRules.h"

#include "protocol/GbkText.h"

bool FuelCardRules::cardMatches(const QString& company, const QString& card)
{
    // A card of "9" and fifteen more characters passes for 中国石油; the same card fails for 中国石化.
    if (company == QStringLiteral("中国石油"))
        return GbkText::byteLength(card) == 16 && card.startsWith(QLatin1Char('9'));
    if (company == QStringLiteral("中国石化"))
        return GbkText::byteLength(card) == 19 && card.startsWith(QStringLiteral("100011"));
    return false;
}

bool FuelCardRules::phoneMatches(const QString& phone)
{
    return GbkText::byteLength(phone) == 11;
}
