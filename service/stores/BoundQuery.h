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
