#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One record line of the records reply turned into a grid row. The line's type is found
// by searching it for the field separator followed by each known type, in a fixed order;
// the first that occurs decides which fields fill which columns.
class RecordLine
{
public:
    // The row's cells, in the order of the columns of its layout (without the leading empty
    // column); nothing when the line holds no known type.
    static std::optional<QStringList> row(const QString& line);
    // The type that decides the row, or empty.
    static QString typeOf(const QString& line);
};
