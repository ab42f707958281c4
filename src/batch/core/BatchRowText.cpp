/*
 * Turns batch rows into the text users see on the page and in exported results. It covers status
 * labels, the kind's lookup name, the face value formatted by NumberBook, the price formatted by
 * PendingOrder, and a detail line. exportLine builds each exported line from these same helpers,
 * so the file matches the page, except that the amount is written without its unit.
 */
#include "batch/core/BatchRowText.h"

#include "payment/core/PendingOrder.h"
#include "recharge/core/NumberBook.h"
#include "recharge/core/RechargeKinds.h"

QString BatchRowText::status(BatchRowStatus status)
{
    switch (status) {
    case BatchRowStatus::Invalid:
        return QStringLiteral("无效");
    case BatchRowStatus::Pending:
        return QStringLiteral("待提交");
    case BatchRowStatus::Submitting:
        return QStringLiteral("提交中");
    case BatchRowStatus::Processing:
        return QStringLiteral("处理中");
    case BatchRowStatus::Succeeded:
        return QStringLiteral("成功");
    case BatchRowStatus::Failed:
        return QStringLiteral("失败");
    case BatchRowStatus::Refused:
        return QStringLiteral("被拒绝");
    case BatchRowStatus::Unconfirmed:
        return QStringLiteral("未确认");
    case BatchRowStatus::Cancelled:
        return QStringLiteral("已取消");
    }
    // Reached only for a number no case covers, such as an out-of-range status read from storage;
    // it shows as empty.
    return QString();
}

QString BatchRowText::kind(const BatchRow& row)
{
    // The business kind is mapped to its page and then to that page's lookup name; a kind with no
    // lookup name is shown as it was read.
    const QString lookup =
        RechargeKinds::priceLookupKind(RechargeKinds::pageOfBusinessKind(row.kind));
    return lookup.isEmpty() ? row.kind : lookup;
}

QString BatchRowText::faceValue(const BatchRow& row)
{
    // An invalid row shows its face value as read, since that value may not be one NumberBook can
    // format.
    if (row.status == BatchRowStatus::Invalid)
        return row.faceValue;
    return NumberBook::faceText(row.kind, row.faceValue);
}

QString BatchRowText::price(const BatchRow& row)
{
    // A price of 0 or less means it is not known yet, so nothing is shown.
    if (row.price <= 0)
        return QString();
    PendingOrder order;
    // A PendingOrder is built only to reuse its price formatting.
    order.price = row.price;
    return order.priceText() + QStringLiteral("元");
}

QString BatchRowText::detail(const BatchRow& row)
{
    if (row.status == BatchRowStatus::Invalid)
        return row.invalidReason;
    // The invalid reason is tested first, so an invalid duplicate shows its reason; the duplicate
    // notice appears only while the row is still Pending.
    if (row.duplicate && row.status == BatchRowStatus::Pending)
        return QStringLiteral("与前面的行重复（同类型、号码、面值），请选择保留或删除");
    return row.serviceText;
}

QStringList BatchRowText::exportHeader()
{
    // The header order must match the field order of exportLine.
    return {QStringLiteral("行"),     QStringLiteral("类型"), QStringLiteral("号码"),
            QStringLiteral("面值"),   QStringLiteral("金额"), QStringLiteral("状态"),
            QStringLiteral("订单号"), QStringLiteral("说明"), QStringLiteral("备注")};
}

QStringList BatchRowText::exportLine(const BatchRow& row)
{
    // The amount column is written as a number: the price without its unit.
    PendingOrder order;
    order.price = row.price;
    return {QString::number(row.line),
            kind(row),
            row.number,
            faceValue(row),
            row.price > 0 ? order.priceText() : QString(),
            status(row.status),
            row.orderNumber,
            detail(row),
            row.note};
}
