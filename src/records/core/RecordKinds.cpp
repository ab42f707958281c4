/*
 * Lists the records query's kind and preset choices, gives each listing kind's grid columns as
 * title and width, and maps a record type from an order-number lookup to the listing layout that
 * shows it. Other code finds cells by these titles and positions: RechargeAgain looks up "类型",
 * "号码" and "面额", and RechargeRecordMatch::Column follows the recharge layout's order.
 */
#include "records/core/RecordKinds.h"

#include "recharge/core/RechargeKinds.h"

QStringList RecordKinds::kinds()
{
    // The order-number lookup comes last, so the first choice is "缴费充值记录", the recharge listing.
    return {QStringLiteral("缴费充值记录"),
            QStringLiteral("签到收入记录"),
            QStringLiteral("账户充值记录"),
            QStringLiteral("资金提现记录"),
            QStringLiteral("综合查询记录"),
            QStringLiteral("开通升级记录"),
            orderNumberKind()};
}

QStringList RecordKinds::presets()
{
    return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("最近一周"),
            QStringLiteral("最近三十天"), customPreset()};
}

QList<RecordKinds::Column> RecordKinds::layout(const QString& kind)
{
    // Eight columns in the order of RecordLine's recharge rows and of RechargeRecordMatch::Column;
    // changing the order or count here means changing both of those too.
    if (kind == QStringLiteral("缴费充值记录"))
        return {{QStringLiteral("订单号"), 110},   {QStringLiteral("类型"), 60},
                {QStringLiteral("号码"), 160},     {QStringLiteral("面额"), 80},
                {QStringLiteral("支出"), 70},      {QStringLiteral("状态"), 80},
                {QStringLiteral("提交时间"), 140}, {QStringLiteral("反馈时间"), 140}};
    if (kind == QStringLiteral("签到收入记录"))
        return {{QStringLiteral("订单号"), 110},   {QStringLiteral("金额"), 100},
                {QStringLiteral("领取方式"), 120}, {QStringLiteral("操作终端"), 120},
                {QStringLiteral("入账账户"), 120}, {QStringLiteral("状态"), 100},
                {QStringLiteral("到账时间"), 140}};
    if (kind == QStringLiteral("账户充值记录"))
        return {{QStringLiteral("订单号"), 110},   {QStringLiteral("金额"), 100},
                {QStringLiteral("充值途径"), 120}, {QStringLiteral("入账账户"), 120},
                {QStringLiteral("状态"), 100},     {QStringLiteral("到账时间"), 140},
                {QStringLiteral("备注"), 120}};
    if (kind == QStringLiteral("资金提现记录"))
        return {{QStringLiteral("订单号"), 110}, {QStringLiteral("类型"), 60},
                {QStringLiteral("金额"), 100},   {QStringLiteral("卡号"), 150},
                {QStringLiteral("状态"), 100},   {QStringLiteral("日期"), 140},
                {QStringLiteral("备注"), 180}};
    if (kind == QStringLiteral("综合查询记录"))
        return {{QStringLiteral("订单号"), 110},   {QStringLiteral("类型"), 90},
                {QStringLiteral("查询信息1"), 90}, {QStringLiteral("查询信息2"), 90},
                {QStringLiteral("查询信息3"), 90}, {QStringLiteral("支出"), 70},
                {QStringLiteral("状态"), 80},      {QStringLiteral("操作时间"), 140},
                {QStringLiteral("结果"), 90}};
    if (kind == QStringLiteral("开通升级记录"))
        return {{QStringLiteral("订单号"), 110},      {QStringLiteral("类型"), 60},
                {QStringLiteral("金额"), 100},        {QStringLiteral("原级别"), 150},
                {QStringLiteral("开通/升级为"), 150}, {QStringLiteral("状态"), 100},
                {QStringLiteral("日期"), 140}};
    // Any other text, including the order-number kind itself, gets no columns.
    return {};
}

QString RecordKinds::layoutForType(const QString& type)
{
    // The recharge kinds' record types are the recharge table's.
    if (RechargeKinds::ofRecordType(type))
        return QStringLiteral("缴费充值记录");
    // Other types are matched whole, not as substrings: "开通" and "升级" both go to the level-change
    // layout, and the three checks and the enterprise lookup to the combined query layout.
    static const QList<QPair<QStringList, QString>> table = {
        {{QStringLiteral("提现")}, QStringLiteral("资金提现记录")},
        {{QStringLiteral("开通"), QStringLiteral("升级")}, QStringLiteral("开通升级记录")},
        {{QStringLiteral("身份证效验"), QStringLiteral("手机号效验"), QStringLiteral("银行卡效验"),
          QStringLiteral("企业工商查询")},
         QStringLiteral("综合查询记录")},
        {{QStringLiteral("签到")}, QStringLiteral("签到收入记录")},
        {{QStringLiteral("存入")}, QStringLiteral("账户充值记录")},
    };
    // The first entry holding the type wins; no type appears in two entries, so the table's order
    // does not change the answer.
    for (const auto& entry : table) {
        if (entry.first.contains(type))
            return entry.second;
    }
    // A type in no entry, and not a recharge type, gets an empty layout name.
    return {};
}
