#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What the receipt of one record shows: the operator, the account, the record's cells under
// their column titles (订单号, 类型, 号码, 面额, 支出, 状态, 提交时间, 反馈时间 for a recharge)
// and the moment it was printed.
struct RecordReceipt
{
    using Line = std::pair<QString, QString>; // label, value

    QString operatorName;
    QString heading;
    QList<Line> lines;
    QString printedAt; // "yyyy-MM-dd HH:mm:ss"

    // An empty cell (an order not answered yet) shows as "—"; a face value in yuan carries
    // its unit ("100元"); a failed order says its credit was returned.
    static RecordReceipt of(const QString& account, const QStringList& titles,
                            const QStringList& row, const QDateTime& printed);
    // The order number, for the file name; empty when the record has none.
    QString orderNumber() const;
};
