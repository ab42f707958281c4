#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The number of a new row in one of the order tables: the table's next sequence value, and
// the order number shown to users, yyyyMMdd of the day followed by that sequence in 8 digits.
// Taken inside the transaction that inserts the row.
struct OrderNumber
{
    qint64 seq = 0;
    QString id;

    // Nothing when the table cannot be read.
    static std::optional<OrderNumber> next(QSqlDatabase db, const QString& table, const QDate& day);
};
