/*
 * Sums up checked rows before they are sent. It counts the rows by whether and why they can go
 * out, adds up the face value, data and cost of the sendable ones, and tells whether the credit
 * balance covers that cost. of gathers the figures once; the text methods only format them.
 */
#include "batch/core/BatchSummary.h"

#include "protocol/Amount.h"
#include "recharge/core/RechargeKinds.h"

namespace {

qint64 megabytesOf(const QString& size)
{
    // "1" is 1G; every other size is in megabytes.
    return size == QLatin1String("1") ? 1024 : size.toLongLong();
}

QString dataText(qint64 megabytes)
{
    // For example, 2048 gives "2G", while 1536 and 512 stay in megabytes as "1536M" and "512M".
    if (megabytes >= 1024 && megabytes % 1024 == 0)
        return QString::number(megabytes / 1024) + QLatin1Char('G');
    return QString::number(megabytes) + QLatin1Char('M');
}

} // namespace

bool BatchSummary::isSendable(const BatchRow& row)
{
    // The same three tests that of() uses, in turn, to count a row as sendable.
    return row.status == BatchRowStatus::Pending && !row.duplicate && row.price > 0;
}

BatchSummary BatchSummary::of(const QList<BatchRow>& rows, double creditBalance)
{
    BatchSummary summary;
    summary.rows = int(rows.size());
    summary.creditBalance = creditBalance;
    for (const BatchRow& row : rows) {
        if (row.status == BatchRowStatus::Invalid) {
            ++summary.invalid;
            continue;
        }
        // Rows that are neither Invalid nor Pending count only in rows. A row that is both
        // duplicate and unpriced counts only as a duplicate, since the checks run in this order.
        if (row.status != BatchRowStatus::Pending)
            continue;
        if (row.duplicate) {
            ++summary.duplicates;
            continue;
        }
        if (row.price <= 0) {
            ++summary.unpriced;
            continue;
        }
        ++summary.sendable;
        summary.costTotal += row.price;
        // Data kinds add to the megabyte total; every other kind adds its face value in yuan.
        if (RechargeKinds::pageOfBusinessKind(row.kind) == RechargeKinds::DataPage)
            summary.dataTotalMb += megabytesOf(row.faceValue);
        else
            summary.faceTotal += Amount::readDecimal(row.faceValue);
    }
    return summary;
}

bool BatchSummary::creditCovers() const
{
    return Amount::atLeast(creditBalance, costTotal);
}

QString BatchSummary::countsText() const
{
    QString text = QStringLiteral("共 %1 行：可提交 %2 行").arg(rows).arg(sendable);
    // Each count of zero is left out of the line.
    if (invalid > 0)
        text += QStringLiteral("，无效 %1 行").arg(invalid);
    if (duplicates > 0)
        text += QStringLiteral("，重复待定 %1 行").arg(duplicates);
    if (unpriced > 0)
        text += QStringLiteral("，待询价 %1 行").arg(unpriced);
    return text;
}

QString BatchSummary::moneyText() const
{
    QStringList parts;
    parts << QStringLiteral("话费面值 %1元").arg(Amount::money(faceTotal));
    // Data shows only when its total is above zero; the face value always shows, even at 0.
    if (dataTotalMb > 0)
        parts << QStringLiteral("流量 %1").arg(dataText(dataTotalMb));
    parts << QStringLiteral("成本合计 %1元").arg(Amount::money(costTotal));
    parts << QStringLiteral("信用点余额 %1元").arg(Amount::money(creditBalance));
    return parts.join(QStringLiteral(" · "));
}
