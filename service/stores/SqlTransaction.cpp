/*
 * Begins BEGIN IMMEDIATE on an open connection and records whether it took. The destructor rolls
 * back unless commit succeeded; a failed COMMIT leaves it open, so the rollback still follows.
 */
#include "stores/SqlTransaction.h"

#include <QSqlQuery>

SqlTransaction::SqlTransaction(QSqlDatabase db) : m_db(db)
{
    if (!m_db.isOpen())
        return;
    QSqlQuery begin(m_db);
    m_open = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

SqlTransaction::~SqlTransaction()
{
    if (!m_open)
        return;
    QSqlQuery rollback(m_db);
    rollback.exec(QStringLiteral("ROLLBACK"));
}

bool SqlTransaction::commit()
{
    if (!m_open)
        return false;
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT")))
        return false;
    m_open = false;
    return true;
}
