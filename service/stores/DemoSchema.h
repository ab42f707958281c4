#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Every table of the demo database in one list: the accounts and everything the stores keep
// beside them. The stores only read and write these tables; none creates or drops one.
class DemoSchema
{
public:
    struct Table
    {
        QString name;
        QStringList statements; // CREATE TABLE, then its indexes
    };

    // In creation order: a table comes after every table it refers to, so the reverse order
    // drops each one before the tables it refers to.
    static const QList<Table>& tables();

    // The schema's version, kept in PRAGMA user_version.
    static constexpr int Version = 1;

    // Creates the tables that are missing, all in one transaction; with reset every table is
    // dropped first, in that same transaction.
    static bool apply(QSqlDatabase db, bool reset, QString* error);
};
