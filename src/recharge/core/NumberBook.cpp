/*
 * Keeps an account's recent numbers as one flat list of family-tagged entries, with the most
 * recently recorded at the front, and mirrors the list into a JSON file. open replaces the list
 * from the file. recordOrder, setName, remove and clear change the list, then save rewrites the
 * whole file and changed is emitted so that models reload. recordOrder trims the touched family to
 * MaxPerFamily. Without an open account, recordOrder does nothing and save writes nothing.
 */
#include "recharge/core/NumberBook.h"

#include "base/AccountFiles.h"

#include "recharge/core/RechargeKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcNumberBook, "vardelo.numberbook")

namespace {

// familyKey and familyOfKey both index this array by the Family value, so its order must match the
// enumerators' order.
const char* const FamilyKeys[] = {"mobile", "qq", "fuel", "landline"};

QString familyKey(NumberBook::Family family)
{
    return QString::fromLatin1(FamilyKeys[int(family)]);
}

bool familyOfKey(const QString& key, NumberBook::Family* family)
{
    // An unknown key returns false and leaves *family untouched; open then skips that item.
    for (int index = 0; index < 4; ++index) {
        if (key == QLatin1String(FamilyKeys[index])) {
            *family = NumberBook::Family(index);
            return true;
        }
    }
    return false;
}

} // namespace

NumberBook::NumberBook(QObject* parent) : QObject(parent) {}

NumberBook::Family NumberBook::familyOfPage(int page)
{
    const RechargeKind* kind = RechargeKinds::ofPage(page);
    return kind ? kind->numbers : Family::Mobile;
}

NumberBook::Family NumberBook::familyOfKind(const QString& businessKind)
{
    return familyOfPage(RechargeKinds::pageOfBusinessKind(businessKind));
}

QString NumberBook::faceText(const QString& businessKind, const QString& denomination,
                             const QString& product)
{
    // No denomination gives no face text. Rows without a faceText function get the "元" form, so
    // "100" becomes "100元"; the data row turns "2048" into "2G".
    if (denomination.isEmpty())
        return QString();
    const RechargeKind* row = RechargeKinds::ofBusiness(businessKind);
    if (row && row->faceText)
        return row->faceText(denomination, product);
    return denomination + QStringLiteral("元");
}

QString NumberBook::fileOf(const QString& account)
{
    return AccountFiles::fileOf(QStringLiteral("numbers"), account, QStringLiteral(".json"));
}

void NumberBook::open(const QString& account)
{
    m_account = account;
    // The old entries are dropped first, so an empty account or a missing or unreadable file
    // leaves the book empty. changed is emitted either way.
    m_entries.clear();
    if (!account.isEmpty()) {
        QFile file(fileOf(account));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
            // A file of another account (a digest collision) is not read as this one's.
            if (root.value(QStringLiteral("account")).toString() == account) {
                const QJsonArray stored = root.value(QStringLiteral("numbers")).toArray();
                for (const auto& value : stored) {
                    const QJsonObject item = value.toObject();
                    Stored entry;
                    // Items with an unknown family or an empty number are dropped. A missing or
                    // malformed date reads as an invalid QDateTime.
                    if (!familyOfKey(item.value(QStringLiteral("family")).toString(),
                                     &entry.family))
                        continue;
                    entry.entry.number = item.value(QStringLiteral("number")).toString();
                    if (entry.entry.number.isEmpty())
                        continue;
                    entry.entry.name = item.value(QStringLiteral("name")).toString();
                    entry.entry.kind = item.value(QStringLiteral("kind")).toString();
                    entry.entry.carrierLine = item.value(QStringLiteral("line")).toString();
                    entry.entry.faceText = item.value(QStringLiteral("face")).toString();
                    entry.entry.lastUsed = QDateTime::fromString(
                        item.value(QStringLiteral("used")).toString(), Qt::ISODate);
                    m_entries.append(entry);
                }
            }
        }
    }
    Q_EMIT changed();
}

QList<NumberBookEntry> NumberBook::entries(Family family) const
{
    QList<NumberBookEntry> found;
    for (const Stored& stored : m_entries) {
        if (stored.family == family)
            found.append(stored.entry);
    }
    // Entries with equal dates keep their list order. An invalid date sorts after every valid one,
    // since QDateTime orders invalid values lowest.
    std::stable_sort(
        found.begin(), found.end(),
        [](const NumberBookEntry& a, const NumberBookEntry& b) { return a.lastUsed > b.lastUsed; });
    return found;
}

int NumberBook::indexOf(Family family, const QString& number) const
{
    for (int index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].family == family && m_entries[index].entry.number == number)
            return index;
    }
    return -1;
}

void NumberBook::recordOrder(const QString& businessKind, const QString& number,
                             const QString& carrierLine, const QString& faceText,
                             const QDateTime& when)
{
    const QString trimmed = number.trimmed();
    // The trimmed number is the key, so " 13800138000 " and "13800138000" land on one entry.
    if (m_account.isEmpty() || trimmed.isEmpty() || !RechargeKinds::isRechargeKind(businessKind))
        return;
    const Family family = familyOfKind(businessKind);
    const int index = indexOf(family, trimmed);
    Stored stored{family, {}};
    // A known number keeps its name and old line as it moves to the front; a new number starts
    // unnamed.
    if (index >= 0)
        stored = m_entries.takeAt(index);
    stored.entry.number = trimmed;
    stored.entry.kind = businessKind;
    // An empty carrier line keeps the earlier one, while the face value is replaced even by an
    // empty one.
    if (!carrierLine.isEmpty())
        stored.entry.carrierLine = carrierLine;
    stored.entry.faceText = faceText;
    stored.entry.lastUsed = when;
    m_entries.prepend(stored);
    // The family is trimmed before save, so the file gets the trimmed list.
    trim(family);
    save();
    Q_EMIT changed();
}

void NumberBook::trim(Family family)
{
    // entries() is rebuilt and sorted on each pass, and each pass removes one entry. For example,
    // with 31 mobile numbers of which 30 are named, the one unnamed number goes even if it was
    // just recorded.
    while (entries(family).size() > MaxPerFamily) {
        // The oldest unnamed number goes first; a named one only when all are named.
        int oldest = -1;
        for (int index = 0; index < m_entries.size(); ++index) {
            const Stored& stored = m_entries[index];
            if (stored.family != family)
                continue;
            if (oldest < 0) {
                oldest = index;
                continue;
            }
            const Stored& current = m_entries[oldest];
            const bool namedNow = !current.entry.name.isEmpty();
            const bool named = !stored.entry.name.isEmpty();
            // The candidate replaces the current pick when it is unnamed and the pick is named, or
            // when both are alike in naming and the candidate is older.
            if ((namedNow && !named) ||
                (namedNow == named && stored.entry.lastUsed < current.entry.lastUsed))
                oldest = index;
        }
        m_entries.removeAt(oldest);
    }
}

void NumberBook::setName(Family family, const QString& number, const QString& name)
{
    const int index = indexOf(family, number);
    if (index < 0)
        return;
    // A name of blanks alone trims to empty and so clears the name.
    m_entries[index].entry.name = name.trimmed();
    save();
    Q_EMIT changed();
}

void NumberBook::remove(Family family, const QString& number)
{
    const int index = indexOf(family, number);
    if (index < 0)
        return;
    m_entries.removeAt(index);
    save();
    Q_EMIT changed();
}

void NumberBook::clear()
{
    // Every family is cleared, not just one.
    m_entries.clear();
    save();
    Q_EMIT changed();
}

void NumberBook::save() const
{
    if (m_account.isEmpty())
        return;
    QJsonArray stored;
    for (const Stored& entry : m_entries) {
        stored.append(QJsonObject{
            {QStringLiteral("family"), familyKey(entry.family)},
            {QStringLiteral("number"), entry.entry.number},
            {QStringLiteral("name"), entry.entry.name},
            {QStringLiteral("kind"), entry.entry.kind},
            {QStringLiteral("line"), entry.entry.carrierLine},
            {QStringLiteral("face"), entry.entry.faceText},
            {QStringLiteral("used"), entry.entry.lastUsed.toString(Qt::ISODate)},
        });
    }
    // The account name is written into the file so that open can recognise a file written for
    // another account.
    const QJsonObject root{{QStringLiteral("account"), m_account},
                           {QStringLiteral("numbers"), stored}};
    const QString path = fileOf(m_account);
    // QSaveFile does not create missing folders, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The content goes to a temporary file and replaces the old file only on commit, so a failure
    // leaves the old file whole.
    QSaveFile file(path);
    // A failure is only logged: the list in memory keeps the change, and the callers in this file
    // still emit changed.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        qCWarning(lcNumberBook) << "the recent numbers could not be saved:" << file.errorString();
}
