#pragma once

#include <QString>
#include <QStringList>

// The five membership levels, carried as their name texts, and what the client derives
// from a level: its rank, its price, the width of the level bar and the badge picture.
// A text outside the five names has rank 0 and none of these.
class AccountLevel
{
public:
    static QString personal() { return QStringLiteral("个人普通版"); }
    static QString professional() { return QStringLiteral("个人专业版"); }
    static QString enterpriseStandard() { return QStringLiteral("企业标准版"); }
    static QString enterpriseCustom() { return QStringLiteral("企业定制版"); }
    static QString enterpriseFlagship() { return QStringLiteral("企业旗舰版"); }

    static constexpr int LevelCount = 5;
    // The full width of the level bar.
    static constexpr int BarFullWidth = 378;

    // In rank order.
    static const QStringList& names();
    // 1 to 5; 0 for a text that is not a level name (the comparison is exact).
    static int rank(const QString& level);
    static bool isLevel(const QString& level) { return rank(level) != 0; }

    // The price of levels 2 to 5 (yuan); 0 for level 1 and for unknown texts.
    static double price(const QString& level);
    // Width of the level bar on the funds summary; -1 for unknown texts.
    static int barWidth(const QString& level);
    // Name of the badge picture; empty for unknown texts.
    static QString badgeName(const QString& level);
    // The dedicated customer-service contact comes with the three enterprise levels.
    static bool hasServiceContact(const QString& level);

    // Where the open-or-upgrade entry leads for a level.
    enum class UpgradeRoute
    {
        Highest,     // 企业旗舰版: nothing to buy
        OpenService, // 个人普通版: open 个人专业版
        Upgrade      // any other text: choose an enterprise level
    };
    static UpgradeRoute upgradeRoute(const QString& level);
};
