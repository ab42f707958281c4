/*
 * Derives a level's price, bar width and badge from its position in names(). rank is the 1-based
 * index in that list, the lookups read Facts at rank − 1, and rank 0 gets a fallback value. The
 * service contact and the upgrade route are decided by FeatureGates for the level text.
 */
#include "usercentre/core/AccountLevel.h"

#include "usercentre/core/FeatureGates.h"

namespace {

struct LevelFacts
{
    double price;
    int barWidth;
    const char* badge;
};

// Indexed by rank - 1.
constexpr LevelFacts Facts[AccountLevel::LevelCount] = {
    {0, 70, "badge_level1"},      {990, 200, "badge_level2"},  {2590, 250, "badge_level34"},
    {3490, 300, "badge_level34"}, {4990, 378, "badge_level5"},
};

} // namespace

const QStringList& AccountLevel::names()
{
    static const QStringList list{personal(), professional(), enterpriseStandard(),
                                  enterpriseCustom(), enterpriseFlagship()};
    return list;
}

int AccountLevel::rank(const QString& level)
{
    // An unknown text has index −1, so its rank is 0. For example, "企业定制版" has index 3, so its
    // rank is 4 and its price is Facts[3].price, 3490.
    return int(names().indexOf(level)) + 1;
}

double AccountLevel::price(const QString& level)
{
    const int r = rank(level);
    return r == 0 ? 0.0 : Facts[r - 1].price;
}

int AccountLevel::barWidth(const QString& level)
{
    const int r = rank(level);
    return r == 0 ? -1 : Facts[r - 1].barWidth;
}

QString AccountLevel::badgeName(const QString& level)
{
    const int r = rank(level);
    return r == 0 ? QString() : QString::fromLatin1(Facts[r - 1].badge);
}

bool AccountLevel::hasServiceContact(const QString& level)
{
    return FeatureGates::allows(FeatureGates::Operation::ServiceContact, level);
}

AccountLevel::UpgradeRoute AccountLevel::upgradeRoute(const QString& level)
{
    // The gate is checked first, so any text it refuses, not only 企业旗舰版, goes to Highest.
    if (!FeatureGates::allows(FeatureGates::Operation::OpenOrUpgrade, level))
        return UpgradeRoute::Highest;
    if (level == personal())
        return UpgradeRoute::OpenService;
    return UpgradeRoute::Upgrade;
}
