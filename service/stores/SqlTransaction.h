#pragma once

#include <QSqlDatabase>

// One immediate SQLite transaction on a connection: begun when constructed, rolled back when
// it goes out of scope without a successful commit(). Every change that moves money is made
// inside one, so it is either wholly there or not at all.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool isOpen() const { return m_open; }
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
