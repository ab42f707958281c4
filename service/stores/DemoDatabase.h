#pragma once

#include "stores/AccountRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlDatabase;
class QSqlQuery;

// The demo service's data in one SQLite file: accounts (passwords as salted PBKDF2
// records) and avatars, beside the stores' tables (all listed in DemoSchema; the recharge
// orders are RechargeOrderStore's). The demo data is written by DemoSeed. Seeded with the demo
// accounts on first start.
class DemoDatabase
{
public:
    DemoDatabase();
    ~DemoDatabase();
    DemoDatabase(const DemoDatabase&) = delete;
    DemoDatabase& operator=(const DemoDatabase&) = delete;

    // Opens (creating when needed) the file and creates the tables that are missing; reset
    // drops every table first. Writes no rows (DemoSeed::open also seeds a new file).
    bool open(const QString& path, bool reset = false);
    // Opens another connection to an existing file (a query worker's own, used for reading):
    // no schema, no seeding.
    bool openReader(const QString& path);
    bool isOpen() const;
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // The Qt SQL connection of this database, for the stores that keep their rows in it.
    QString connectionName() const { return m_connection; }
    // That connection itself.
    QSqlDatabase connection() const;

    std::optional<AccountRecord> account(const QString& name) const;
    // The account when name and login password match, else nothing.
    std::optional<AccountRecord> authenticate(const QString& name, const QString& password) const;
    bool checkPayPassword(const QString& name, const QString& payPassword) const;
    // The stored login password record of an account; a dummy record for unknown names.
    QString loginRecord(const QString& name) const;
    // The same for the pay password.
    QString payRecord(const QString& name) const;

    QByteArray avatar(const QString& name) const;
    bool storeAvatar(const QString& name, const QByteArray& bytes);

    bool addAccount(const AccountRecord& account, const QString& loginPassword,
                    const QString& payPassword);
    // New password records for an existing account (both at once in one statement); false
    // when the account does not exist or the update failed.
    bool setLoginPassword(const QString& name, const QString& loginPassword);
    bool setPayPassword(const QString& name, const QString& payPassword);
    bool setPasswords(const QString& name, const QString& loginPassword,
                      const QString& payPassword);

    // Called after every recharge order placed (RechargeCompletion arms its timer).
    void setOrderPlacedHook(std::function<void()> hook) { m_orderPlaced = std::move(hook); }
    // Runs that hook; RechargeOrderStore calls it once the order is committed.
    void notifyOrderPlaced() const;

    static QString timeText(const QDateTime& time);

private:
    // Opens this object's Qt SQL connection on the file.
    bool connectTo(const QString& path);
    QString passwordRecord(const QString& column, const QString& name) const;
    bool exec(const QString& statement);
    QSqlDatabase db() const;
    bool fail(const QSqlQuery& query);
    bool updateHashes(const QString& name, const QString& assignments,
                      const QStringList& passwords);

    QString m_connection;
    QString m_path;
    std::function<void()> m_orderPlaced;
    mutable QString m_error;
};
