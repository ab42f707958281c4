#pragma once

#include <QSqlQuery>
#include <QVariantList>

// Binds the values in order to a prepared query and runs it.
inline bool execBound(QSqlQuery& query, const QVariantList& values)
{
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

namespace BoundQuery {

// An empty QString binds as NULL; the text columns want ''.
inline QVariant notNull(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

} // namespace BoundQuery
