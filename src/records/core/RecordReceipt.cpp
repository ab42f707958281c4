#include "records/core/RecordReceipt.h"

#include <QRegularExpression>

namespace {

// A face value the records give as a bare number is in yuan ("100" reads "100元"); data
// volumes ("500M", "1G") carry their own unit.
QString faceValueWithUnit(const QString& value)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
    return number.match(value).hasMatch() ? value + QStringLiteral("元") : value;
}

} // namespace

RecordReceipt RecordReceipt::of(const QString& account, const QStringList& titles,
                                const QStringList& row, const QDateTime& printed)
{
    RecordReceipt receipt;
    receipt.operatorName = QStringLiteral("Vardelo");
    receipt.heading = QStringLiteral("交易回单");
    receipt.lines.append({QStringLiteral("账户"), account});
    QString spent;
    bool failed = false;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QString value = row.value(i).trimmed();
        if (titles.at(i) == QStringLiteral("面额"))
            value = faceValueWithUnit(value);
        else if (titles.at(i) == QStringLiteral("支出"))
            spent = value;
        else if (titles.at(i) == QStringLiteral("状态"))
            failed = value == QStringLiteral("失败");
        receipt.lines.append({titles.at(i), value.isEmpty() ? QStringLiteral("—") : value});
    }
    // A failed recharge cost nothing: the service gave the credit back.
    if (failed && !spent.isEmpty())
        receipt.lines.append(
            {QStringLiteral("退回"), spent + QStringLiteral(" 元信用点已退回账户")});
    receipt.printedAt = printed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return receipt;
}

QString RecordReceipt::orderNumber() const
{
    for (const Line& line : lines) {
        if (line.first == QStringLiteral("订单号") && line.second != QStringLiteral("—"))
            return line.second;
    }
    return {};
}
