/*
 * Picks an order table's next sequence value as one above its largest seq, or 1 when the table is
 * empty, and builds the shown number from the day and that value.
 */
#include "stores/OrderNumber.h"

#include <QSqlQuery>

std::optional<OrderNumber> OrderNumber::next(QSqlDatabase db, const QString& table,
                                             const QDate& day)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COALESCE(MAX(seq), 0) + 1 FROM %1").arg(table)) ||
        !query.next())
        return std::nullopt;
    OrderNumber number;
    number.seq = query.value(0).toLongLong();
    number.id = day.toString(QStringLiteral("yyyyMMdd")) +
                QStringLiteral("%1").arg(number.seq % 100000000, 8, 10, QLatin1Char('0'));
    return number;
}
