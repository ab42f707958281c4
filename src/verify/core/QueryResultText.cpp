/*
 * Builds the result box texts of the phone and bank-card three-element checks by joining fixed
 * labelled lines with the caller's values. Both use one layout: a leading CR LF, each block closed
 * by BlockEnd, and the verdict appended last with nothing after it.
 */
#include "verify/core/QueryResultText.h"

namespace {

const QString BlockEnd = QStringLiteral("\r\n\r\n");

} // namespace

QString QueryResultText::phone(const QString& name, const QString& idNumber,
                               const QString& phoneNumber, const QString& verdict)
{
    return QStringLiteral("\r\n") + QStringLiteral("    机主姓名：") + name + BlockEnd +
           QStringLiteral("    身份证号：") + idNumber + BlockEnd +
           QStringLiteral("    手机号码：") + phoneNumber + BlockEnd +
           QStringLiteral("    查询状态：成功") + BlockEnd + QStringLiteral("    效验结果：") +
           verdict;
}

QString QueryResultText::bankCard(const QString& holder, const QString& cardNumber,
                                  const QString& idNumber, const QString& verdict)
{
    // Card number comes before ID number here, the reverse of phone().
    return QStringLiteral("\r\n") + QStringLiteral("    持卡人姓名：") + holder + BlockEnd +
           QStringLiteral("    银行卡号：") + cardNumber + BlockEnd +
           QStringLiteral("    身份证号：") + idNumber + BlockEnd +
           QStringLiteral("    查询状态：成功") + BlockEnd + QStringLiteral("    效验结果：") +
           verdict;
}
