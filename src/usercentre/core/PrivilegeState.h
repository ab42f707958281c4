#pragma once

#include <QString>

#include <array>
#include <optional>

// The privileges overview of a level: a tick or a cross per feature row, and per outlet
// (PC shop, WAP shop, Android app, iOS app) its status text, colour and button.
struct PrivilegeState
{
    static constexpr int FeatureCount = 7;
    static constexpr int OutletCount = 4;
    enum Outlet
    {
        PcShop = 0,
        WapShop,
        AndroidApp,
        IosApp
    };

    std::array<bool, FeatureCount> ticks{};

    struct OutletRow
    {
        QString status;
        bool owned = false; // blue status and the button enabled; else red and disabled
    };
    std::array<OutletRow, OutletCount> outlets;

    static QString notOwnedText() { return QStringLiteral("未开通该功能权限"); }
    // An outlet's address while it is not ready yet.
    static QString notReady() { return QStringLiteral("无"); }

    // Nothing for a level outside the five names: the view keeps what it shows.
    static std::optional<PrivilegeState> of(const QString& level,
                                            const std::array<QString, OutletCount>& urls);
};
