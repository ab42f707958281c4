/*
 * Holds the records grid's rows as string lists indexed by layout column, while views see one
 * extra blank column 0 in front of them, so each view column maps to layout column minus one.
 * setLayout replaces the columns and drops the rows; setRows and clearRows replace only the rows,
 * each under a model reset. sort picks one comparison for the whole column from its non-empty
 * cells, then stable-sorts the rows and keeps empty cells at the bottom.
 */
#include "records/core/RecordsTableModel.h"

#include <QDateTime>

#include <algorithm>

namespace {

enum class SortKey
{
    Number,
    Date,
    Text
};

bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

bool isDate(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid() ||
           QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Order numbers are digit strings of one length; they sort as numbers too.
SortKey keyOf(const QList<QStringList>& rows, int column)
{
    // Both flags start true and each non-empty cell can only clear them; numbers win over dates.
    // Example: cells "3", "", "12.5" keep numbers true and give Number, while one cell "abc" ends
    // the scan with Text. A column whose cells are all empty gives Number.
    bool numbers = true;
    bool dates = true;
    for (const QStringList& row : rows) {
        const QString text = row.value(column);
        if (text.isEmpty())
            continue;
        numbers = numbers && isNumber(text);
        dates = dates && isDate(text);
        if (!numbers && !dates)
            return SortKey::Text;
    }
    if (numbers)
        return SortKey::Number;
    return dates ? SortKey::Date : SortKey::Text;
}

} // namespace

RecordsTableModel::RecordsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsTableModel::setLayout(const QList<RecordKinds::Column>& columns)
{
    beginResetModel();
    // The old rows were laid out for the old columns, so they go with them.
    m_rows.clear();
    m_columns = columns;
    endResetModel();
}

void RecordsTableModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void RecordsTableModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QStringList RecordsTableModel::titles() const
{
    QStringList list;
    for (const auto& column : m_columns)
        list << column.title;
    return list;
}

QString RecordsTableModel::cell(int row, int layoutColumn) const
{
    // value() on both lists gives an empty string for a row or column out of range.
    return m_rows.value(row).value(layoutColumn);
}

int RecordsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordsTableModel::columnCount(const QModelIndex& parent) const
{
    // The leading empty column exists only with a layout.
    return parent.isValid() || m_columns.isEmpty() ? 0 : int(m_columns.size()) + 1;
}

QVariant RecordsTableModel::data(const QModelIndex& index, int role) const
{
    // Column 0 is the blank leading column and shows nothing in any role.
    if (!index.isValid() || index.column() == 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cell(index.row(), index.column() - 1);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant RecordsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section <= 0 || section > m_columns.size())
        return {};
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    if (role == Qt::DisplayRole)
        return m_columns.at(section - 1).title;
    return {};
}

void RecordsTableModel::sort(int column, Qt::SortOrder order)
{
    // View column 1 is layout column 0; column 0, columns past the layout and tables of fewer than
    // two rows leave the order unchanged.
    const int c = column - 1;
    if (c < 0 || c >= m_columns.size() || m_rows.size() < 2)
        return;
    Q_EMIT layoutAboutToBeChanged();
    const SortKey key = keyOf(m_rows, c);
    auto less = [c, key](const QStringList& a, const QStringList& b) {
        const QString x = a.value(c);
        const QString y = b.value(c);
        // Empty cells go last in either order; handled by the caller below.
        switch (key) {
        case SortKey::Number: {
            const double dx = x.toDouble();
            const double dy = y.toDouble();
            // Long order numbers may round to one double; digits of one length compare as text.
            if (dx != dy)
                return dx < dy;
            // Example: "007" and "7" both give 7, so the shorter "7" sorts first; equal lengths
            // fall back to plain text order.
            return x.size() == y.size() ? x < y : x.size() < y.size();
        }
        case SortKey::Date:
            // "yyyy-MM-dd[ HH:mm:ss]" compares in time order as text.
            return x < y;
        case SortKey::Text:
            return x.localeAwareCompare(y) < 0;
        }
        return false;
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QStringList& a, const QStringList& b) {
        const bool emptyA = a.value(c).isEmpty();
        const bool emptyB = b.value(c).isEmpty();
        // If either cell is empty the non-empty one comes first and two empties compare equal,
        // which stable_sort keeps in their old order; only pairs of non-empty cells see the sort
        // order, so empties stay last in both directions.
        if (emptyA || emptyB)
            return !emptyA && emptyB;
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    Q_EMIT layoutChanged();
}
