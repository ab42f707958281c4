#pragma once

#include "batch/core/BatchRow.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of a batch as the page's table shows them. A row that changes (its status, its
// order number, the service's text) changes its cells only: the table keeps its selection,
// scroll position and current cell.
class BatchRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        LineColumn,
        KindColumn,
        NumberColumn,
        FaceValueColumn,
        PriceColumn,
        StatusColumn,
        OrderNumberColumn,
        DetailColumn,
        ColumnCount
    };

    explicit BatchRowsModel(QObject* parent = nullptr);

    void setRows(const QList<BatchRow>& rows);
    void updateRow(int index, const BatchRow& row);
    const QList<BatchRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<BatchRow> m_rows;
};
