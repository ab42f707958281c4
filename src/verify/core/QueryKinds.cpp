/*
 * Recognises the four query kinds and gives each one its failure message for the user.
 */
#include "verify/core/QueryKinds.h"

bool QueryKinds::isQueryKind(const QString& kind)
{
    return kind == idCard() || kind == phone() || kind == bankCard() || kind == enterprise();
}

QString QueryKinds::failureText(const QString& kind)
{
    if (kind == idCard())
        return QStringLiteral("查询失败：姓名或身份证号码不正确,错误代码");
    if (kind == phone())
        return QStringLiteral("查询失败：机主姓名、身份证号码或手机号码不正确,错误代码");
    if (kind == bankCard())
        return QStringLiteral("查询失败：银行卡号、身份证号码或持卡人姓名不正确,错误代码");
    if (kind == enterprise())
        return QStringLiteral("查询失败：信息有误或无记录");
    // Any string other than the four kinds gets an empty message.
    return {};
}
