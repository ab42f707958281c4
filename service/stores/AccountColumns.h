#pragma once

#include "stores/AccountRecord.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QSqlQuery;

// The columns of the accounts table, each with the AccountRecord member it holds: the one list
// the schema, the reads and the writes of an account are made from. The password records
// (login_hash, pay_hash) are not among them; they never leave DemoDatabase.
class AccountColumns
{
public:
    struct Column
    {
        QString name;
        QString definition; // type, constraints and default, as CREATE TABLE takes them
        std::function<QVariant(const AccountRecord& account)> get;
        std::function<void(AccountRecord& account, const QVariant& value)> set;
    };

    static const QList<Column>& all();
    // "name, level, ..." for a SELECT or an INSERT.
    static QString names();
    // "name TEXT PRIMARY KEY NOT NULL, level TEXT NOT NULL, ..." for CREATE TABLE.
    static QString definitions();
    // The account's values in the order of all().
    static QVariantList values(const AccountRecord& account);
    // Reads the columns of all() from the query's current row, from column `first` on, and
    // returns the number of the column after them.
    static int read(const QSqlQuery& query, AccountRecord* account, int first = 0);
};
