/*
 * Builds a fixed table whose row 0 is a header made of ordinary cells and whose rows 1 to 7 hold
 * records, with every cell created up front and centred. buildHeader parses "title=width" entries
 * into column titles and widths, and fillBody writes record text. The colour setters paint the
 * header and the body; columns 2 and 6 can carry their own highlight colour over the body colour.
 * The mouse handlers drop every selection and every right-button event, and a left double-click on
 * row 0 emits headerDoubleClicked().
 */
#include "account/SignInRecordsGrid.h"

#include "protocol/GbkText.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

SignInRecordsGrid::SignInRecordsGrid(QWidget* parent) : QTableWidget(1 + BodyRows, 8, parent)
{
    setObjectName(QStringLiteral("signInGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setStyleSheet(QStringLiteral(
        "QTableWidget { background: #ffffff; gridline-color: #e6ebf2; border: none; }"));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is fixed at 27 pixels; only the header row is then raised to 30, further down.
    verticalHeader()->setDefaultSectionSize(27);
    // An item is made for every cell now, so the font loop below can call item() without meeting
    // null.
    for (int row = 0; row <= BodyRows; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            setItem(row, column, item);
        }
    }
    buildHeader(headerEntries());
    // The header row in 微软雅黑, 19 pixels high; the body rows in one smaller face, so an
    // order number fits its column.
    QFont header = Fonts::yahei(10);
    header.setPixelSize(HeaderFontHeight);
    QFont body = Fonts::yahei(9);
    body.setPixelSize(12);
    for (int column = 0; column < columnCount(); ++column) {
        item(0, column)->setFont(header);
        for (int row = 1; row <= BodyRows; ++row)
            item(row, column)->setFont(body);
    }
    setRowHeight(0, 30);
    applyColours(AppearanceColours());
    // Display only until the first records load.
    BusyIndicator::setRuleEnabled(this, false);
}

QStringList SignInRecordsGrid::headerEntries()
{
    return {QStringLiteral("订单号=125"),   QStringLiteral("日期=122"),
            QStringLiteral("签到收入=100"), QStringLiteral("领取方式=110"),
            QStringLiteral("操作终端=121"), QStringLiteral("入账账户=100"),
            QStringLiteral("到账时间=90"),  QStringLiteral("状态 =85")};
}

void SignInRecordsGrid::buildHeader(const QStringList& entries)
{
    // The column count follows the entry list, so a list of another length reshapes the table;
    // itemAt creates any cells that are new.
    setColumnCount(int(entries.size()));
    for (int column = 0; column < entries.size(); ++column) {
        const QString& entry = entries.at(column);
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString title = equals < 0 ? entry : entry.left(equals);
        // For example "签到收入=100" gives the title 签到收入 and a width of 100. An entry "总计" with no
        // "=" gives 8 x 4 GBK bytes = 32 pixels. A width that is not a number gives 0. Titles are
        // not trimmed, so "状态 =85" keeps its blank.
        const int width =
            equals < 0 ? int(8 * GbkText::byteLength(title)) : entry.mid(equals + 1).toInt();
        itemAt(0, column)->setText(title);
        setColumnWidth(column, width);
    }
}

// Creates a centred item when the cell has none, so callers never get null, even for columns added
// by buildHeader.
QTableWidgetItem* SignInRecordsGrid::itemAt(int row, int column)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        setItem(row, column, cell);
    }
    return cell;
}

QString SignInRecordsGrid::cellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void SignInRecordsGrid::fillBody(const QList<QStringList>& rows)
{
    for (int row = 1; row <= BodyRows; ++row) {
        // QList::value returns an empty list past the end, and QStringList::value returns an empty
        // string, so short or missing rows blank their cells instead of keeping old text.
        const QStringList cells = rows.value(row - 1);
        for (int column = 0; column < columnCount(); ++column)
            itemAt(row, column)->setText(cells.value(column));
    }
}

void SignInRecordsGrid::clearBody()
{
    // An empty list blanks all seven body rows through fillBody's defaults.
    fillBody({});
}

void SignInRecordsGrid::setHeaderBackground(quint32 colorRef)
{
    for (int column = 0; column < columnCount(); ++column)
        itemAt(0, column)->setBackground(Colours::fromColorRef(colorRef));
}

void SignInRecordsGrid::setHeaderText(quint32 colorRef)
{
    for (int column = 0; column < columnCount(); ++column)
        itemAt(0, column)->setForeground(Colours::fromColorRef(colorRef));
}

// Only body rows are painted; the header keeps its own text colour.
void SignInRecordsGrid::paintColumn(int column, const QColor& colour)
{
    for (int row = 1; row <= BodyRows; ++row)
        itemAt(row, column)->setForeground(colour);
}

void SignInRecordsGrid::setBodyText(quint32 colorRef)
{
    m_bodyText = Colours::fromColorRef(colorRef);
    for (int column = 0; column < columnCount(); ++column)
        paintColumn(column, m_bodyText);
    // An invalid highlight means none has been set yet. Once one is set, columns 2 and 6 are
    // painted again over the body colour just applied.
    if (m_highlightText.isValid()) {
        paintColumn(HighlightedIncome, m_highlightText);
        paintColumn(HighlightedTime, m_highlightText);
    }
}

void SignInRecordsGrid::setHighlightText(quint32 colorRef)
{
    m_highlightText = Colours::fromColorRef(colorRef);
    paintColumn(HighlightedIncome, m_highlightText);
    paintColumn(HighlightedTime, m_highlightText);
}

void SignInRecordsGrid::applyColours(const AppearanceColours& colours)
{
    setHeaderBackground(colours.headerBackground);
    setHeaderText(colours.headerText);
    // Clearing the highlight first stops setBodyText from repainting columns 2 and 6 with the old
    // highlight, since setHighlightText paints them right after.
    m_highlightText = QColor();
    setBodyText(colours.bodyText);
    // The highlighted columns come after the body colour, so they win.
    setHighlightText(colours.highlightText);
}

void SignInRecordsGrid::mousePressEvent(QMouseEvent* event)
{
    // Right presses are accepted and stop here, so they never reach the base class and cannot move
    // the current cell.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
    // Whatever the base class selected on the press is dropped at once, which keeps the grid
    // without a selection.
    clearSelection();
}

void SignInRecordsGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
    clearSelection();
}

void SignInRecordsGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // rowAt gives 0 for the header and -1 below the last row, so only a left double-click on the
    // header emits.
    if (event->button() == Qt::LeftButton && rowAt(event->position().toPoint().y()) == 0) {
        event->accept();
        Q_EMIT headerDoubleClicked();
        return;
    }
    // A body cell does nothing.
    event->accept();
}

void SignInRecordsGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event stops it going on to the parent, so no context menu appears.
    event->accept();
}

// A change of current cell can select that cell; clearing after the base class keeps the grid
// without a selection.
void SignInRecordsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    clearSelection();
}
