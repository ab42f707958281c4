#pragma once

#include "records/core/RecordsTableModel.h"

#include <QTableView>

// The records grid: an empty zero-width first column, then the columns of the layout with
// their widths. A click on a column header sorts by that column (again: the other way).
class RecordsGrid : public QTableView
{
    Q_OBJECT
public:
    explicit RecordsGrid(QWidget* parent = nullptr);

    RecordsTableModel& records() { return m_model; }
    // Removes all rows and columns and sets the columns of a layout (none for an empty list).
    void setColumns(const QList<RecordKinds::Column>& columns);
    void setRows(QList<QStringList> rows);
    void clearRows();

private:
    void applyWidths();
    // New rows arrive in the service's order: no column is marked as sorted.
    void unsorted();

    RecordsTableModel m_model;
};
