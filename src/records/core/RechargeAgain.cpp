/*
 * Builds a recharge-again request from one records-grid row by taking cells by their column
 * titles, and keeps it only when the type has a recharge page and a number was found.
 */
#include "records/core/RechargeAgain.h"

#include "recharge/core/RechargeKinds.h"

int RechargeAgain::page() const
{
    const RechargeKind* kind = RechargeKinds::ofRecordType(type);
    return kind ? kind->page : 0;
}

std::optional<RechargeAgain> RechargeAgain::of(const QList<RecordKinds::Column>& columns,
                                               const QStringList& cells)
{
    RechargeAgain again;
    // Stops at the shorter of columns and cells, so a short row leaves the later fields empty.
    for (int index = 0; index < columns.size() && index < cells.size(); ++index) {
        const QString& title = columns.at(index).title;
        if (title == QStringLiteral("类型"))
            again.type = cells.at(index).trimmed();
        else if (title == QStringLiteral("号码"))
            again.number = cells.at(index).trimmed();
        else if (title == QStringLiteral("面额"))
            again.faceValue = cells.at(index).trimmed();
    }
    // page() is 0 for a type with no recharge kind, so a withdrawal or sign-in row is refused
    // here.
    if (again.page() == 0 || again.number.isEmpty())
        return std::nullopt;
    return again;
}
