#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// A number the account has recharged, as the number boxes offer it again.
struct NumberBookEntry
{
    QString number;
    QString name;        // the user's own name for it ("妈妈"); empty when not named
    QString kind;        // business kind of the last accepted order ("话费充值" …)
    QString carrierLine; // what the page showed of the line: carrier, company, product
    QString faceText;    // the last face value as the page writes it ("100元", "1G", "2个")
    QDateTime lastUsed;

    bool operator==(const NumberBookEntry&) const = default;
};

// The recent numbers and their names, per account, in one small JSON file under the user's
// application data folder (QStandardPaths::AppDataLocation, "numbers/<key>.json", the key a
// digest of the account name so that no name can steer the path). It holds no secret. A
// number enters it when an order for it is accepted; the user names, removes and clears.
// Numbers are grouped by what can be typed into the same box: mobile numbers (credit and
// data), QQ numbers, fuel cards and landline or broadband numbers.
class NumberBook : public QObject
{
    Q_OBJECT
public:
    enum class Family
    {
        Mobile,
        Tencent,
        Fuel,
        Landline
    };
    // The most numbers a family keeps; beyond it the oldest unnamed one goes.
    static constexpr int MaxPerFamily = 30;

    explicit NumberBook(QObject* parent = nullptr);

    static Family familyOfPage(int page);
    static Family familyOfKind(const QString& businessKind);
    // "100元" (credit, fuel, landline), "100M" / "1G" / "2G" (data), "2个" (Q币) or
    // "1月" (a product by months).
    static QString faceText(const QString& businessKind, const QString& denomination,
                            const QString& product = QString());
    // The file that holds an account's numbers.
    static QString fileOf(const QString& account);

    // Reads the account's numbers (an empty name: none, nothing is kept).
    void open(const QString& account);
    void close() { open(QString()); }
    const QString& account() const { return m_account; }

    // Newest first.
    QList<NumberBookEntry> entries(Family family) const;
    // An accepted order for this number: it moves to the top with this line and face value.
    void recordOrder(const QString& businessKind, const QString& number, const QString& carrierLine,
                     const QString& faceText, const QDateTime& when);
    // An empty name takes the name away.
    void setName(Family family, const QString& number, const QString& name);
    void remove(Family family, const QString& number);
    void clear();

Q_SIGNALS:
    void changed();

private:
    struct Stored
    {
        Family family;
        NumberBookEntry entry;
    };
    int indexOf(Family family, const QString& number) const;
    void trim(Family family);
    void save() const;

    QString m_account;
    QList<Stored> m_entries;
};
