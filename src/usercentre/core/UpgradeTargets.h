#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The three enterprise levels an upgrade can reach, and which of them the upgrade view
// offers for an account's level.
class UpgradeTargets
{
public:
    static constexpr int Count = 3;
    // 企业标准版, 企业定制版, 企业旗舰版.
    static const QStringList& names();
    // 0 to 2; -1 for a text that is no target.
    static int indexOf(const QString& level) { return int(names().indexOf(level)); }

    struct Options
    {
        enum class Change
        {
            Keep, // 个人普通版: the options stay as they are
            Set,  // enabled set as below, the selection too unless selected is -1
            Clear // a level outside the five names: nothing chosen, nothing offered
        };
        Change change = Change::Keep;
        std::array<bool, Count> enabled{};
        int selected = -1; // with Set: the option selected, -1 to leave the selection
    };
    static Options forLevel(const QString& level);

    // The price of the current level when it is one an upgrade starts from (个人专业版,
    // 企业标准版, 企业定制版); previous otherwise.
    static double currentLevelPrice(const QString& level, double previous);
    // The fee label: plain number text + "元".
    static QString feeText(double targetPrice, double currentPrice);
    // Shown while no target can be priced.
    static QString unknownFeeText() { return QStringLiteral("—"); }
};
