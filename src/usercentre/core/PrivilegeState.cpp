/*
 * Derives the privileges view for a level from the FeatureGates rules. Six feature ticks come from
 * gates, and each outlet is owned or not by its own gate. An owned outlet's text is the ready or
 * in-progress form, chosen from its address.
 */
#include "usercentre/core/PrivilegeState.h"

#include "usercentre/core/AccountLevel.h"
#include "usercentre/core/FeatureGates.h"

std::optional<PrivilegeState> PrivilegeState::of(const QString& level,
                                                 const std::array<QString, OutletCount>& urls)
{
    // An unknown level yields nullopt rather than a state full of crosses.
    if (!AccountLevel::isLevel(level))
        return std::nullopt;
    using Op = FeatureGates::Operation;
    PrivilegeState state;
    // 综合缴费, 综合查询, 便民查询, 每日签到, 自动签到, 任务参与1, 任务参与2.
    const Op features[FeatureCount - 1] = {Op::PaidQuery,      Op::WebTool,   Op::ClaimSignIn,
                                           Op::AutoSignInMode, Op::TaskCodes, Op::TaskProgress};
    state.ticks[0] = true; // payments come with every level
    // ticks[i] takes features[i - 1], so row 1 is PaidQuery and row 6 TaskProgress.
    for (int i = 1; i < FeatureCount; ++i)
        state.ticks[i] = FeatureGates::allows(features[i - 1], level);

    const Op outlets[OutletCount] = {Op::PcShop, Op::WapShop, Op::AndroidApp, Op::IosApp};
    const char* const built[OutletCount][2] = {{"商城架设完成", "商城架设中"},
                                               {"Wap商城架设完成", "Wap商城架设中"},
                                               {"应用已制作完成", "应用制作中"},
                                               {"应用已制作完成", "应用制作中"}};
    for (int i = 0; i < OutletCount; ++i) {
        OutletRow& row = state.outlets[i];
        row.owned = FeatureGates::allows(outlets[i], level);
        if (!row.owned)
            row.status = notOwnedText();
        else
            row.status = QString::fromUtf8(built[i][urls[i] == notReady() ? 1 : 0]);
    }
    return state;
}
