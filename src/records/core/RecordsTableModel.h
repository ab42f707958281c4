#pragma once

#include "records/core/RecordKinds.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The rows of the records grid: an empty first column of zero width, then the columns of
// the current layout. Sorting by a column compares numbers as numbers and dates as dates
// when every non-empty cell of the column is one, text otherwise.
class RecordsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordsTableModel(QObject* parent = nullptr);

    // Removes all rows and columns, then sets the columns of the layout.
    void setLayout(const QList<RecordKinds::Column>& columns);
    void clearRows();
    void setRows(QList<QStringList> rows);

    const QList<RecordKinds::Column>& columns() const { return m_columns; }
    // The visible column titles and the rows in their current order (for the export).
    QStringList titles() const;
    const QList<QStringList>& rows() const { return m_rows; }
    QString cell(int row, int layoutColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QList<RecordKinds::Column> m_columns;
    QList<QStringList> m_rows;
};
