#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

// Remembers, for a few minutes, the outcome of checking a password against a stored record,
// so that only an account's first request pays for a PBKDF2 derivation. An entry is keyed by
// a keyed hash (HMAC-SHA256 with a random per-process key) of account name, stored record and
// password: the password itself is never kept, and a changed password (a new record) never
// matches an old entry. Safe to use from any thread.
class CredentialCache
{
public:
    static constexpr int LifetimeMs = 5 * 60 * 1000;
    static constexpr int MaxEntries = 4096;

    static CredentialCache& instance();

    // The outcome of PasswordHash::verify(password, record), from the cache when known.
    bool verify(const QString& account, const QString& password, const QString& record);
    // True when verify() would answer without deriving a key.
    bool knows(const QString& account, const QString& password, const QString& record);
    // Drops every entry of an account (after its passwords changed).
    void forget(const QString& account);
    void clear();

private:
    struct Entry
    {
        QString account;
        bool valid = false;
        qint64 expiresAt = 0;
    };

    CredentialCache();
    QByteArray keyOf(const QString& account, const QString& password, const QString& record) const;
    // Precondition: m_mutex held.
    const Entry* find(const QByteArray& key, qint64 now) const;

    QByteArray m_secret;
    QMutex m_mutex;
    QHash<QByteArray, Entry> m_entries;
};
