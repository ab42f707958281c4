#include "records/core/RecordReceipt.h"

RecordReceipt RecordReceipt::of(const QString& account, const QStringList& titles,
                                const QStringList& row, const QDateTime& printed)
{
    RecordReceipt receipt;
    receipt.operatorName = QStringLiteral("Vardelo");
    receipt.heading = QStringLiteral("交易回单");
    receipt.lines.append({QStringLiteral("账户"), account});
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString value = row.value(i).trimmed();
        receipt.lines.append({titles.at(i), value.isEmpty() ? QStringLiteral("—") : value});
    }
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
