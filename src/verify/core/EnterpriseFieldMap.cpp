/*
 * Turns a flat enterprise registration record into the text of the result box. It looks up each
 * key of a fixed table and puts the value under that key's label. rows builds the table once, on
 * its first call, and resultText walks it in order.
 */
#include "verify/core/EnterpriseFieldMap.h"

#include "recharge/core/ExtractKeyedValue.h"

const QList<EnterpriseFieldMap::Row>& EnterpriseFieldMap::rows()
{
    static const QList<Row> list = {
        {QStringLiteral("enterpriseName:"), QStringLiteral("   企业名称：")},
        {QStringLiteral("frName:"), QStringLiteral("   法人姓名：")},
        {QStringLiteral("regNo:"), QStringLiteral("   工商注册号：")},
        {QStringLiteral("regCap:"), QStringLiteral("   注册资金(单位:万元)：")},
        {QStringLiteral("regCapCur:"), QStringLiteral("   注册币种：")},
        {QStringLiteral("esDate:"), QStringLiteral("   开业日期：")},
        {QStringLiteral("openFrom:"), QStringLiteral("   经营期限自：")},
        {QStringLiteral("openTo:"), QStringLiteral("   经营期限至：")},
        {QStringLiteral("enterpriseType:"), QStringLiteral("   企业(机构)类型：")},
        {QStringLiteral("enterpriseStatus:"), QStringLiteral("   经营状态：")},
        {QStringLiteral("cancelDate:"), QStringLiteral("   注销日期：")},
        {QStringLiteral("revokeDate:"), QStringLiteral("   吊销日期：")},
        {QStringLiteral("address:"), QStringLiteral("   注册地址：")},
        {QStringLiteral("abuItem:"), QStringLiteral("   许可经营项目：")},
        {QStringLiteral("cbuItem:"), QStringLiteral("   一般经营项目：")},
        {QStringLiteral("operateScope:"), QStringLiteral("   经营(业务)范围：")},
        {QStringLiteral("industryPhyName:"), QStringLiteral("   经营(业务)范围及方式：")},
        {QStringLiteral("regOrg:"), QStringLiteral("   发证机关：")},
    };
    return list;
}

QString EnterpriseFieldMap::resultText(const QString& record)
{
    QString plain = record;
    // Quotes are stripped so that quoted pairs match the bare keys. For example, "regNo":"123",
    // becomes regNo:123, and the value read for regNo is 123.
    plain.remove(QLatin1Char('"'));
    QString text = QStringLiteral("\r\n");
    const QList<Row>& list = rows();
    for (qsizetype i = 0; i < list.size(); ++i) {
        text += list.at(i).label + extractKeyedValue(plain, list.at(i).key, QStringLiteral(","));
        // Separators go only between rows, so the 18 rows get 17 separators.
        if (i + 1 < list.size())
            text += QStringLiteral("\r\n\r\n");
    }
    return text + QStringLiteral("\r\n");
}
