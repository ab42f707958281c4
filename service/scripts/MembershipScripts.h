#pragma once

#include "scripts/ScriptOutcome.h"
#include "stores/MembershipStore.h"

#include <QString>
#include <QStringList>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;
struct AccountRecord;

// The membership scripts: yanzhengdyj.php (voucher check), kaitong.php (opening
// 个人专业版), shengji.php (upgrade), qiandao.php (daily sign-in), moshi.php (sign-in mode)
// and qiandaojilu.php (sign-in statistics and records).
class MembershipScripts
{
public:
    explicit MembershipScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    // The handlers, run after the registry's shared checks (field count and form, login).
    ScriptOutcome checkVoucher(const ScriptCall& call) const;
    ScriptOutcome openLevel(const ScriptCall& call);
    ScriptOutcome upgradeLevel(const ScriptCall& call);
    ScriptOutcome claimSignIn(const ScriptCall& call);
    ScriptOutcome setMode(const ScriptCall& call);
    ScriptOutcome signInRecords(const ScriptCall& call) const;

    // How many of the newest records the records reply carries.
    static constexpr int RecordLimit = 10;

    // Refusal texts.
    static QString openedAlreadyReply()
    {
        return QStringLiteral("当前账户已开通个人专业版或更高级别,无需重复开通");
    }
    static QString voucherInvalidReply() { return QStringLiteral("现金抵用卷无效或已被使用"); }
    static QString fundsTooLowReply() { return QStringLiteral("账户余额不足"); }
    static QString upgradeRefusedReply()
    {
        return QStringLiteral("只能升级到高于当前级别的企业版本");
    }
    static QString noSignInForLevelReply() { return QStringLiteral("当前级别不能使用签到功能"); }
    static QString claimedAlreadyReply() { return QStringLiteral("今日已签到,请明日再来"); }
    static QString nothingToClaimReply() { return QStringLiteral("今日暂无可手动领取的签到收入"); }
    static QString modeRefusedReply() { return QStringLiteral("当前级别不能使用该签到模式"); }
    static QString unavailableReply() { return QStringLiteral("服务暂时不可用,请稍后重试"); }

private:
    ScriptOutcome refusalFor(MembershipStore::Result result, const QString& account) const;

    MembershipStore m_store;
};
