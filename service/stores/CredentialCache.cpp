/*
 * Caches password verdicts in a process-wide map guarded by a mutex. Its key is an HMAC-SHA256 of
 * account, stored record and password under a random secret, so the map holds MACs, not passwords.
 * verify answers from a live entry, whether the verdict was valid or not. Otherwise it runs
 * PasswordHash::verify outside the lock and stores the verdict for LifetimeMs. forget drops one
 * account's entries, and clear drops them all.
 */
#include "stores/CredentialCache.h"

#include "stores/PasswordHash.h"

#include <QDeadlineTimer>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>
#include <QRandomGenerator>

namespace {

qint64 nowMs()
{
    // Monotonic, unaffected by changes of the wall clock.
    return QDeadlineTimer::current().deadline();
}

void appendPart(QByteArray& out, const QString& part)
{
    const QByteArray bytes = part.toUtf8();
    out += QByteArray::number(bytes.size());
    out += ':';
    out += bytes;
}

} // namespace

CredentialCache& CredentialCache::instance()
{
    static CredentialCache cache;
    return cache;
}

// The 32-byte secret is drawn anew in each process, so keys from an earlier run never match.
CredentialCache::CredentialCache() : m_secret(32, Qt::Uninitialized)
{
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& byte : m_secret)
        byte = static_cast<char>(random->bounded(256));
}

QByteArray CredentialCache::keyOf(const QString& account, const QString& password,
                                  const QString& record) const
{
    // Length-prefixed parts, so no two different triples give the same message.
    QByteArray message;
    appendPart(message, account);
    appendPart(message, record);
    appendPart(message, password);
    return QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256);
}

const CredentialCache::Entry* CredentialCache::find(const QByteArray& key, qint64 now) const
{
    const auto it = m_entries.constFind(key);
    // An entry whose expiry equals now already counts as expired.
    if (it == m_entries.constEnd() || it->expiresAt <= now)
        return nullptr;
    return &it.value();
}

bool CredentialCache::knows(const QString& account, const QString& password, const QString& record)
{
    const QByteArray key = keyOf(account, password, record);
    QMutexLocker lock(&m_mutex);
    // Only looks the key up; it never runs the hash check or adds an entry.
    return find(key, nowMs()) != nullptr;
}

bool CredentialCache::verify(const QString& account, const QString& password, const QString& record)
{
    const QByteArray key = keyOf(account, password, record);
    {
        QMutexLocker lock(&m_mutex);
        if (const Entry* entry = find(key, nowMs()))
            return entry->valid;
    }
    // The slow hash runs without the lock. Two threads may check the same triple at once, and the
    // later insert then replaces the earlier one with the same verdict.
    const bool valid = PasswordHash::verify(password, record);
    const qint64 now = nowMs();
    QMutexLocker lock(&m_mutex);
    // When the map is full, expired entries are pruned first; if it is still full, everything is
    // dropped. The new entry is always inserted afterwards.
    if (m_entries.size() >= MaxEntries) {
        m_entries.removeIf([now](const auto& item) { return item.value().expiresAt <= now; });
        if (m_entries.size() >= MaxEntries)
            m_entries.clear();
    }
    m_entries.insert(key, Entry{account, valid, now + LifetimeMs});
    return valid;
}

void CredentialCache::forget(const QString& account)
{
    QMutexLocker lock(&m_mutex);
    m_entries.removeIf([&account](const auto& item) { return item.value().account == account; });
}

void CredentialCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
