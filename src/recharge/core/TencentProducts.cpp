/*
 * Holds the fixed Tencent product list as a function-local static, built once on the first call
 * and returned by reference.
 */
#include "recharge/core/TencentProducts.h"

const QList<TencentProduct>& TencentProducts::all()
{
    // The closing entry, with empty caption and code, is a member of the list like the others and
    // counts in its size.
    static const QList<TencentProduct> products{
        {QStringLiteral("QQ会员10元直充"), QStringLiteral("222309")},
        {QStringLiteral("QQ超级会员20元直充"), QStringLiteral("2244800")},
        {QStringLiteral("QQ红钻10元直充"), QStringLiteral("222301")},
        {QStringLiteral("QQ黄钻10元直充"), QStringLiteral("222302")},
        {QStringLiteral("QQ粉钻10元直充"), QStringLiteral("222305")},
        {QStringLiteral("QQ绿钻10元直充"), QStringLiteral("222306")},
        {QStringLiteral("CF会员30元直充"), QStringLiteral("222312")},
        {QStringLiteral("QQ蓝钻10元直充"), QStringLiteral("222308")},
        {QString(), QString()},
    };
    return products;
}
