/*
 * Holds a copy of one family's entries from a NumberBook, newest first. The copy is rebuilt with a
 * full model reset on every changed signal, and rowCount and data read only that copy.
 */
#include "recharge/core/NumberBookModel.h"

NumberBookModel::NumberBookModel(NumberBook& book, NumberBook::Family family, QObject* parent)
    : QAbstractListModel(parent), m_book(&book), m_family(family)
{
    connect(&book, &NumberBook::changed, this, &NumberBookModel::reload);
    m_entries = book.entries(family);
}

QString NumberBookModel::describe(const NumberBookEntry& entry)
{
    QStringList parts;
    if (!entry.name.isEmpty())
        parts.append(entry.name);
    if (!entry.carrierLine.isEmpty())
        parts.append(entry.carrierLine);
    if (!entry.faceText.isEmpty())
        parts.append(QStringLiteral("上次 ") + entry.faceText);
    // An entry with nothing besides its number shows the number alone, without the two spaces.
    if (parts.isEmpty())
        return entry.number;
    return entry.number + QStringLiteral("  ") + parts.join(QStringLiteral(" · "));
}

int NumberBookModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant NumberBookModel::data(const QModelIndex& index, int role) const
{
    // A row past the copy's end gives an empty variant instead of reading out of range.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const NumberBookEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return describe(entry);
    case Qt::EditRole:
    case NumberRole:
        return entry.number;
    case NameRole:
        return entry.name;
    default:
        return {};
    }
}

void NumberBookModel::reload()
{
    beginResetModel();
    // m_book is a QPointer, so once the book is gone a reload empties the list rather than reading
    // it.
    m_entries = m_book ? m_book->entries(m_family) : QList<NumberBookEntry>();
    endResetModel();
}
