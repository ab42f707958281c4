#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <list>

// Values kept by key for a limited time, at most so many in all and so many per owner (the
// address that asked for them). Adding beyond either cap drops the oldest entry (of that
// owner, or of all); every operation costs the same however many entries are kept. Entries
// are expected in the order of their times (a clock that does not go back).
template <typename T> class ExpiringStore
{
public:
    struct Entry
    {
        T value;
        QDateTime storedAt;
        QString owner;
        typename std::list<QString>::iterator inOrder;
        typename std::list<QString>::iterator inOwnerOrder;
    };

    ExpiringStore(int capacity, int capacityPerOwner)
        : m_capacity(capacity), m_capacityPerOwner(capacityPerOwner)
    {
    }

    // Adds the value, or replaces the key's value, as the newest entry.
    void put(const QString& key, const QString& owner, T value, const QDateTime& storedAt)
    {
        remove(key);
        for (;;) {
            const auto ofOwner = m_byOwner.constFind(owner);
            if (ofOwner == m_byOwner.constEnd() || int(ofOwner->size()) < m_capacityPerOwner)
                break;
            remove(QString(ofOwner->front()));
        }
        while (m_entries.size() >= m_capacity && !m_order.empty())
            remove(QString(m_order.front()));
        std::list<QString>& owned = m_byOwner[owner];
        m_order.push_back(key);
        owned.push_back(key);
        m_entries.insert(key, Entry{std::move(value), storedAt, owner, std::prev(m_order.end()),
                                    std::prev(owned.end())});
    }

    // Drops the entries stored lifetimeSeconds or more before now.
    void expire(const QDateTime& now, int lifetimeSeconds)
    {
        while (!m_order.empty()) {
            const auto it = m_entries.constFind(m_order.front());
            if (it->storedAt.secsTo(now) < lifetimeSeconds)
                return;
            remove(QString(m_order.front()));
        }
    }

    Entry* find(const QString& key)
    {
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it.value();
    }
    const Entry* find(const QString& key) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? nullptr : &it.value();
    }

    bool remove(const QString& key)
    {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return false;
        m_order.erase(it->inOrder);
        const auto owned = m_byOwner.find(it->owner);
        owned->erase(it->inOwnerOrder);
        if (owned->empty())
            m_byOwner.erase(owned);
        m_entries.erase(it);
        return true;
    }

    int size() const { return int(m_entries.size()); }

private:
    int m_capacity;
    int m_capacityPerOwner;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_order; // oldest first
    QHash<QString, std::list<QString>> m_byOwner;
};
