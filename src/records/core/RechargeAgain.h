#pragma once

#include "records/core/RecordKinds.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A recharge record of the records grid, as "再充一次" places it again: the recharge page
// of its type, the number and the face value as the order sent them.
struct RechargeAgain
{
    QString type; // a record type of a recharge kind (RechargeKind::recordTypes)
    QString number;
    QString faceValue;

    // The recharge page of the type (RechargeKinds::ofRecordType); 0 for no recharge.
    int page() const;
    bool broadband() const { return type == QStringLiteral("宽带充值"); }

    // The record of a grid row (cells in the order of columns); nothing for a row that is
    // not a recharge or has no number.
    static std::optional<RechargeAgain> of(const QList<RecordKinds::Column>& columns,
                                           const QStringList& cells);
};
