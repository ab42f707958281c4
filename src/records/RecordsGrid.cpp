/*
 * A read-only table view over its own RecordsTableModel, with one selectable row at a time, fixed
 * row heights and fixed column widths taken from the layout. Every change of columns or rows first
 * clears the header's sort indicator without signalling. After that, a header click sorts the
 * model by that column. View column 0 is kept at zero width, so layout column i shows as view
 * column i+1.
 */
#include "records/RecordsGrid.h"

#include "ui/Fonts.h"

#include <QHeaderView>
#include <QSignalBlocker>

RecordsGrid::RecordsGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("recordsGrid"));
    // Small enough that a 16-digit order number fits its 110-pixel column.
    QFont cells = Fonts::yahei(9);
    // The pixel size replaces the 9-point size, so cell text is 11 pixels high whatever the
    // screen's dots per inch.
    cells.setPixelSize(11);
    setFont(cells);
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Fixed row heights keep a fill of thousands of rows from measuring each one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(26);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    // The header flips its indicator on a click (ascending first), and the rows follow it.
    header->setSortIndicatorShown(true);
    // Section -1 means no column shows as sorted when the grid starts.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    setStyleSheet(QStringLiteral(
        "QTableView { background: #ffffff; alternate-background-color: #f7faff; gridline-color: "
        "#e6ebf2;"
        " color: #404040; selection-background-color: #d9ecff; selection-color: #202020; border: "
        "1px solid #dfe6ee; }"
        "QTableView::item { padding: 0px; }"
        "QHeaderView::section { background: #f0f4f9; color: #505050; border: none;"
        " border-right: 1px solid #e0e6ee; border-bottom: 1px solid #dfe6ee; padding: 4px; }"));
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) {
                // Section -1 (indicator cleared) and the zero-width column 0 never reach the
                // model's sort.
                if (section <= 0)
                    return;
                clearSelection();
                m_model.sort(section, order);
            });
}

void RecordsGrid::setColumns(const QList<RecordKinds::Column>& columns)
{
    unsorted();
    m_model.setLayout(columns);
    applyWidths();
}

void RecordsGrid::setRows(QList<QStringList> rows)
{
    unsorted();
    m_model.setRows(std::move(rows));
}

void RecordsGrid::clearRows()
{
    unsorted();
    m_model.clearRows();
}

void RecordsGrid::unsorted()
{
    // Blocked so that clearing the indicator does not run the sort handler.
    QSignalBlocker quiet(horizontalHeader());
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void RecordsGrid::applyWidths()
{
    if (m_model.columnCount() == 0)
        return;
    // With layout widths 110 and 80, view column 0 gets 0, column 1 gets 110 and column 2 gets 80.
    setColumnWidth(0, 0);
    for (int i = 0; i < m_model.columns().size(); ++i)
        setColumnWidth(i + 1, m_model.columns().at(i).width);
}
