#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DemoDatabase;
struct RechargeOrder;

// One record as the records query lists it: the fields of its line (field 1 the order
// number, field 2 the record type, 13 fields in all) and the time it is filed under.
struct RecordEntry
{
    static constexpr int FieldCount = 13;

    QStringList fields;
    QString occurredAt; // "yyyy-MM-dd HH:mm:ss"

    QString id() const { return fields.value(0); }
    QString type() const { return fields.value(1); }
    QString line() const;

    // A line of FieldCount fields; values are placed by field number (1-based).
    static RecordEntry make(const QString& id, const QString& type, const QString& occurredAt,
                            const QList<QPair<int, QString>>& values);

    // The forms of each type (field numbers as the client reads them).
    static RecordEntry recharge(const RechargeOrder& order);
    static RecordEntry signIn(const QString& id, const QString& time, const QString& method,
                              const QString& terminal, const QString& amount);
    static RecordEntry deposit(const QString& id, const QString& submitted, const QString& credited,
                               const QString& channel, const QString& amount,
                               const QString& remark);
    static RecordEntry withdrawal(const QString& id, const QString& time, const QString& bank,
                                  const QString& holder, const QString& card, const QString& amount,
                                  const QString& state, const QString& remark);
    static RecordEntry levelChange(const QString& id, const QString& type, const QString& time,
                                   const QString& fromLevel, const QString& toLevel,
                                   const QString& amount);
    static RecordEntry verification(const QString& id, const QString& type, const QString& time,
                                    const QString& info1, const QString& info2,
                                    const QString& info3, const QString& cost,
                                    const QString& result);
    static RecordEntry enterpriseQuery(const QString& id, const QString& time,
                                       const QString& enterprise, const QString& cost);
};

// The table `history` (records of every type that no other table keeps) and the record
// views of the tables other scripts keep (recharge orders).
class RecordStore
{
public:
    explicit RecordStore(DemoDatabase* database);

    // Files a record; an empty id gets a fresh 16-digit one. False when it cannot be stored.
    bool add(const QString& account, RecordEntry& entry);
    // Records of these types filed within [from, to], newest first.
    QList<RecordEntry> list(const QString& account, const QStringList& types, const QDateTime& from,
                            const QDateTime& to) const;
    std::optional<RecordEntry> find(const QString& account, const QString& id) const;

    // The account's recharge orders as records.
    QList<RecordEntry> rechargeRecords(const QString& account, const QStringList& types,
                                       const QDateTime& from, const QDateTime& to) const;
    std::optional<RecordEntry> rechargeRecord(const QString& account, const QString& id) const;

    bool setMood(const QString& account, const QString& mood) const;

private:
    DemoDatabase* m_database;
};
