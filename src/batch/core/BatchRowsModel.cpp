/*
 * Holds a copy of the batch rows and serves them to a table view as eight columns, one table row
 * per batch row. Most cell text comes from BatchRowText; the line, number and order number are the
 * row's own fields. setRows swaps the whole list inside a model reset. updateRow replaces one row
 * and reports only that row's cells as changed.
 */
#include "batch/core/BatchRowsModel.h"

#include "batch/core/BatchRowText.h"

BatchRowsModel::BatchRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void BatchRowsModel::setRows(const QList<BatchRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void BatchRowsModel::updateRow(int index, const BatchRow& row)
{
    // An index out of range, such as -1 or m_rows.size(), is ignored and never grows the list.
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows[index] = row;
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

int BatchRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BatchRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BatchRow& row = m_rows.at(index.row());
    // The detail text is also given as the tooltip of its cell, so a text cut off in the cell can
    // be read whole.
    if (role == Qt::ToolTipRole && index.column() == DetailColumn)
        return BatchRowText::detail(row);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case LineColumn:
        return row.line;
    case KindColumn:
        return BatchRowText::kind(row);
    case NumberColumn:
        return row.number;
    case FaceValueColumn:
        return BatchRowText::faceValue(row);
    case PriceColumn:
        return BatchRowText::price(row);
    case StatusColumn:
        // A duplicate row shows 重复 only while it is Pending; once it leaves Pending, its own
        // status shows.
        if (row.duplicate && row.status == BatchRowStatus::Pending)
            return QStringLiteral("重复");
        return BatchRowText::status(row.status);
    case OrderNumberColumn:
        return row.orderNumber;
    case DetailColumn:
        return BatchRowText::detail(row);
    default:
        return {};
    }
}

QVariant BatchRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t* titles[ColumnCount] = {u"行",   u"类型", u"号码",   u"面值",
                                                  u"价格", u"状态", u"订单号", u"说明"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}
