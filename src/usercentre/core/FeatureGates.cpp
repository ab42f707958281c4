/*
 * Holds one static table of level rules for the gated operations and answers whether a level may
 * use one. gate finds an operation's row by a linear scan, and allows checks the level against
 * that row's list. onlyListed decides whether the list names the levels let through or the levels
 * refused.
 */
#include "usercentre/core/FeatureGates.h"

#include "usercentre/core/AccountLevel.h"

const QList<FeatureGates::Gate>& FeatureGates::table()
{
    using Op = Operation;
    const QString basic = AccountLevel::personal();
    const QString professional = AccountLevel::professional();
    const QString standard = AccountLevel::enterpriseStandard();
    const QString custom = AccountLevel::enterpriseCustom();
    const QString flagship = AccountLevel::enterpriseFlagship();
    const QString notForLevel = QStringLiteral("当前级别不能使用该功能");
    // Built once, on the first call, with the level names AccountLevel gives at that moment. Each
    // Operation needs a row here, or gate falls through to Q_UNREACHABLE; if an operation had two
    // rows, the first would win.
    static const QList<Gate> gates = {
        {Op::PaidQuery, false, {basic}, notForLevel, Notice::Information},
        {Op::GameGrid, false, {basic}, notForLevel, Notice::Information},
        {Op::WebTool, false, {basic}, QStringLiteral("您没有使用该功能的权限"), Notice::User},
        {Op::ClaimSignIn, false, {basic}, QString(), Notice::None},
        {Op::OpenAutoSignIn,
         false,
         {basic},
         QStringLiteral("您当前的级别不能使用该功能"),
         Notice::Information},
        {Op::AutoSignInMode,
         false,
         {basic, professional},
         QStringLiteral("您没有自动签到功能权限"),
         Notice::Warning},
        {Op::TaskCodes, false, {basic}, QString(), Notice::None},
        {Op::TaskProgress, true, {flagship}, QString(), Notice::None},
        {Op::ServiceContact, false, {basic, professional}, QString(), Notice::None},
        {Op::PcShop, true, {standard, custom, flagship}, QString(), Notice::None},
        {Op::WapShop, true, {custom, flagship}, QString(), Notice::None},
        {Op::AndroidApp, true, {flagship}, QString(), Notice::None},
        {Op::IosApp, true, {flagship}, QString(), Notice::None},
        {Op::OpenOrUpgrade,
         false,
         {flagship},
         QStringLiteral("您已经为最高级别,享受系统的所有功能与最高特权服务"),
         Notice::Information},
    };
    return gates;
}

const FeatureGates::Gate& FeatureGates::gate(Operation operation)
{
    for (const Gate& entry : table()) {
        if (entry.operation == operation)
            return entry;
    }
    Q_UNREACHABLE();
    // Only gives the function a return value; while every operation has a row, it is not reached.
    return table().constFirst();
}

bool FeatureGates::allows(Operation operation, const QString& level)
{
    const Gate& entry = gate(operation);
    // Allowed when membership equals onlyListed. AutoSignInMode refuses {basic, professional}:
    // professional gives true == false, refused, and flagship gives false == false, allowed.
    // TaskProgress lets only {flagship} through, so an unknown level text gives false == true,
    // refused.
    return entry.levels.contains(level) == entry.onlyListed;
}
