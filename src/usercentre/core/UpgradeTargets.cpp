/*
 * Maps an account level to the enterprise upgrade targets on offer and which one starts selected.
 * It also prices an upgrade as the target's price minus the current level's.
 */
#include "usercentre/core/UpgradeTargets.h"

#include "protocol/Amount.h"
#include "usercentre/core/AccountLevel.h"

const QStringList& UpgradeTargets::names()
{
    static const QStringList list{AccountLevel::enterpriseStandard(),
                                  AccountLevel::enterpriseCustom(),
                                  AccountLevel::enterpriseFlagship()};
    return list;
}

UpgradeTargets::Options UpgradeTargets::forLevel(const QString& level)
{
    using Change = Options::Change;
    Options options;
    // Each higher rank disables the targets below it: rank 3 disables the first and selects the
    // second, and rank 4 leaves only the last. Rank 0 clears, and rank 1 keeps what is shown.
    switch (AccountLevel::rank(level)) {
    case 0:
        options.change = Change::Clear;
        break;
    case 1:
        options.change = Change::Keep;
        break;
    case 2:
        options = {Change::Set, {true, true, true}, 0};
        break;
    case 3:
        options = {Change::Set, {false, true, true}, 1};
        break;
    case 4:
        options = {Change::Set, {false, false, true}, 2};
        break;
    default:
        // Any other rank enables all three and leaves the selection untouched.
        options = {Change::Set, {true, true, true}, -1};
        break;
    }
    return options;
}

double UpgradeTargets::currentLevelPrice(const QString& level, double previous)
{
    const int rank = AccountLevel::rank(level);
    // Only ranks 2 to 4 replace the price; any other rank passes previous through unchanged.
    return rank >= 2 && rank <= 4 ? AccountLevel::price(level) : previous;
}

QString UpgradeTargets::feeText(double targetPrice, double currentPrice)
{
    // Target 3000 and current 1000 give Amount::plain(2000) followed by 元.
    return Amount::plain(targetPrice - currentPrice) + QStringLiteral("元");
}
