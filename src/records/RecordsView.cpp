/*
 * Builds a records page of a fixed 886-pixel-wide layout: a tinted bar of query inputs and buttons
 * above a RecordsGrid. The bar starts in its logged-out form. switchLoggedIn flips the buttons and
 * clears the grid, and on logout it restores the inputs captured when the bar was built.
 * chooseKind and choosePreset decide which inputs are usable. query checks those inputs, sends
 * them through RecordsQueryExchange and fills the grid from the reply. The exports, the receipt
 * and the context menu all read the grid's model and its current selection, and saves go through
 * chooseSavePath, which refuses once the account that opened the dialog is no longer current.
 */
#include "records/RecordsView.h"

#include "base/RecentFolder.h"
#include "records/ReceiptWriter.h"
#include "records/RecordsGrid.h"
#include "records/core/CsvWriter.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordQueryCheck.h"
#include "records/core/RecordReceipt.h"
#include "records/core/RecordsQueryExchange.h"
#include "records/core/XlsxRecordsWriter.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>

namespace {

// Height of the input bar; the grid starts 4 pixels below it.
constexpr int BarHeight = 60;

// Every refusal and failure on this page goes through this warning box, with the same title.
void warn(QWidget* owner, const QString& text)
{
    SystemMessageBox::show(owner, text, QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconWarning);
}

// The bar is tinted so that the fields stand out: white frame and background when enabled,
// grey RGB (236,236,236) when disabled.
const QString FieldStyle = QStringLiteral(
    "#recordsBar { background: #f3f6f9; }"
    "QLineEdit, QDateEdit { background: #ffffff; border: 1px solid #ffffff; border-radius: 3px;"
    " padding: 0 4px; color: #404040; }"
    "QLineEdit:disabled, QDateEdit:disabled { background: #ececec; border: 1px solid #ececec; "
    "color: #909090; }"
    "QComboBox { background: #ffffff; border: 1px solid #d4dbe4; border-radius: 3px; padding: 0 "
    "6px; color: #404040; }"
    "QComboBox:disabled { background: #ececec; border: 1px solid #ececec; color: #909090; }");

} // namespace

RecordsView::RecordsView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RecordsView"));
    resize(886, 477);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    // The bar is created first because the grid's first columns come from the kind box's initial
    // text.
    createBar();

    m_grid = new RecordsGrid(this);
    m_grid->setAccessibleName(QStringLiteral("账户记录"));
    // Starting 64 pixels down and 410 pixels tall, the grid ends at 474 of the page's 477 pixels.
    m_grid->setGeometry(0, BarHeight + 4, 886, 410);
    m_grid->setColumns(RecordKinds::layout(m_kind->currentText()));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // pos arrives in viewport coordinates, which showRecordMenu maps to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showRecordMenu(pos); });
}

void RecordsView::createBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("recordsBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setGeometry(0, 0, 886, BarHeight);
    bar->setStyleSheet(FieldStyle);
    const QFont font = Fonts::yahei(10);

    auto* kindCaption = new KitLabel(QStringLiteral("查询类型："), font, Colours::caption(), bar);
    kindCaption->setGeometry(8, 18, 70, 24);
    m_kind = new QComboBox(bar);
    m_kind->setAccessibleName(QStringLiteral("查询类型"));
    kindCaption->setBuddy(m_kind);
    m_kind->setObjectName(QStringLiteral("recordKind"));
    m_kind->setFont(font);
    // The first entry of the list becomes the current kind, which the constructor uses for the
    // grid's columns.
    m_kind->addItems(RecordKinds::kinds());
    m_kind->setGeometry(76, 17, 112, 26);

    m_orderNumber = new QLineEdit(bar);
    m_orderNumber->setObjectName(QStringLiteral("orderNumber"));
    m_orderNumber->setAccessibleName(QStringLiteral("订单号"));
    m_orderNumber->setFont(font);
    m_orderNumber->setMaxLength(32);
    m_orderNumber->setPlaceholderText(QStringLiteral("16位订单号"));
    m_orderNumber->setGeometry(196, 17, 130, 26);

    auto* timeCaption = new KitLabel(QStringLiteral("订单时间："), font, Colours::caption(), bar);
    timeCaption->setGeometry(334, 18, 70, 24);
    m_preset = new QComboBox(bar);
    m_preset->setAccessibleName(QStringLiteral("订单时间"));
    timeCaption->setBuddy(m_preset);
    m_preset->setObjectName(QStringLiteral("recordPreset"));
    m_preset->setFont(font);
    m_preset->addItems(RecordKinds::presets());
    m_preset->setGeometry(402, 17, 96, 26);

    // Both pickers start on today's date as given by PlatformActions.
    const QDate today = PlatformActions::instance().now().date();
    auto makePicker = [&](const QString& name, int left) {
        auto* picker = new QDateEdit(today, bar);
        picker->setObjectName(name);
        picker->setFont(font);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        picker->setGeometry(left, 17, 104, 26);
        return picker;
    };
    m_start = makePicker(QStringLiteral("startDate"), 506);
    m_start->setAccessibleName(QStringLiteral("开始日期"));
    auto* dash = new QLabel(bar);
    // Placed between the start picker (506 to 610) and the end picker (626 onwards).
    dash->setGeometry(614, 29, 10, 2);
    dash->setPixmap(ArtLibrary::pixmap(QStringLiteral("records_dash"), QSize(10, 2)));
    m_end = makePicker(QStringLiteral("endDate"), 626);
    m_end->setAccessibleName(QStringLiteral("结束日期"));

    auto buttonPictures = [](KitButton* button) {
        const QSize size(80, 44);
        button->setPictures(ArtLibrary::pixmap(QStringLiteral("records_button_normal"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_hover"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_pressed"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_disabled"), size));
        button->setCaptionFont(Fonts::yahei(11));
        button->setHandCursor(true);
    };
    m_queryButton = new KitButton(QStringLiteral("查 询"), bar);
    m_queryButton->setObjectName(QStringLiteral("queryButton"));
    buttonPictures(m_queryButton);
    // The query button at the right end of the bar; the exports sit just before it.
    m_queryButton->setGeometry(886 - 8 - 80, 8, 80, 44);
    // The two exports share the height of the query button, one above the other, left of it.
    auto smallButton = [&](const QString& caption, const QString& name, int top) {
        auto* button = new KitButton(caption, bar);
        button->setObjectName(name);
        const QSize size(54, 21);
        button->setPictures(ArtLibrary::pixmap(QStringLiteral("records_button_normal"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_hover"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_pressed"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_disabled"), size));
        QFont small = Fonts::yahei(9);
        small.setPixelSize(11);
        button->setCaptionFont(small);
        button->setHandCursor(true);
        // At x 738 and 54 pixels wide, these buttons end at 792, six pixels before the query
        // button at 798. With tops 8 and 31 and a height of 21, together they span 8 to 52, the
        // query button's own span.
        button->setGeometry(738, top, size.width(), size.height());
        return button;
    };
    m_exportButton = smallButton(QStringLiteral("导出"), QStringLiteral("exportButton"), 8);
    m_receiptButton = smallButton(QStringLiteral("导出回单"), QStringLiteral("receiptButton"), 31);

    // Logged out until the session switch says otherwise.
    setFieldEnabled(m_orderNumber, false);
    setFieldEnabled(m_start, false);
    setFieldEnabled(m_end, false);
    BusyIndicator::setRuleEnabled(m_queryButton, false);
    BusyIndicator::setRuleEnabled(m_exportButton, false);
    BusyIndicator::setRuleEnabled(m_receiptButton, false);

    // These run only on a change of index, not once at start, so the disabled state set above
    // stands until the user picks something.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &RecordsView::chooseKind);
    connect(m_preset, &QComboBox::currentIndexChanged, this, &RecordsView::choosePreset);
    connect(m_queryButton, &KitButton::clicked, this, [this] { query(); });
    connect(m_exportButton, &KitButton::clicked, this, &RecordsView::exportRows);
    connect(m_receiptButton, &KitButton::clicked, this, &RecordsView::exportReceipt);
    // Runs last in construction, after the lists are filled and the fields disabled.
    m_defaults.capture(this);
}

// A true loggedOut restores the inputs and disables the three buttons; false enables them. Either
// way the grid loses its rows, so records of one account never stay on screen for another.
void RecordsView::switchLoggedIn(bool loggedOut)
{
    // The kind, dates and order number asked for one account are not kept for the next.
    if (loggedOut)
        m_defaults.restore();
    BusyIndicator::setRuleEnabled(m_queryButton, !loggedOut);
    BusyIndicator::setRuleEnabled(m_exportButton, !loggedOut);
    BusyIndicator::setRuleEnabled(m_receiptButton, !loggedOut);
    m_grid->clearRows();
}

// Every field toggle in this view goes through here, sharing BusyIndicator's rule with the
// buttons.
void RecordsView::setFieldEnabled(QWidget* field, bool enabled)
{
    BusyIndicator::setRuleEnabled(field, enabled);
}

void RecordsView::chooseKind()
{
    // An order-number search uses only the number field: the preset and both pickers are disabled,
    // and focus moves to the number.
    if (m_kind->currentText() == RecordKinds::orderNumberKind()) {
        setFieldEnabled(m_orderNumber, true);
        setFieldEnabled(m_start, false);
        setFieldEnabled(m_end, false);
        BusyIndicator::setRuleEnabled(m_preset, false);
        m_orderNumber->setFocus();
        // The grid keeps its columns here; an order-number reply brings its own layout, which
        // query applies.
        return;
    }
    setFieldEnabled(m_orderNumber, false);
    BusyIndicator::setRuleEnabled(m_preset, true);
    // Re-evaluated so the pickers follow the preset again after the order-number kind had disabled
    // them.
    choosePreset();
    // Setting columns also empties the grid, so rows of the previous kind are never shown under
    // the new kind's titles.
    m_grid->setColumns(RecordKinds::layout(m_kind->currentText()));
}

void RecordsView::choosePreset()
{
    const bool custom = m_preset->currentText() == RecordKinds::customPreset();
    // The pickers only serve custom dates, and only for the listing kinds.
    const bool usable = custom && m_kind->currentText() != RecordKinds::orderNumberKind();
    setFieldEnabled(m_start, usable);
    setFieldEnabled(m_end, usable);
}

QCoro::Task<> RecordsView::query()
{
    if (!session().loggedIn)
        co_return;
    QWidget* owner = shell().messageOwner();
    const QString kind = m_kind->currentText();
    const QString preset = m_preset->currentText();
    // Dates are checked only for the custom preset. RecordQueryCheck::dates returns an empty text
    // when the dates are acceptable, and otherwise the refusal to show.
    if (preset == RecordKinds::customPreset()) {
        const QString refusal = RecordQueryCheck::dates(m_start->date(), m_end->date(),
                                                        PlatformActions::instance().now());
        if (!refusal.isEmpty()) {
            warn(owner, refusal);
            co_return;
        }
    }
    if (kind == RecordKinds::orderNumberKind()) {
        // Same convention as for the dates: an empty text means the number may be sent.
        const QString refusal = RecordQueryCheck::orderNumber(m_orderNumber->text());
        if (!refusal.isEmpty()) {
            warn(owner, refusal);
            co_return;
        }
    }

    // The kind, dates and number the rows answer stay as they were sent.
    BusyIndicator busy{m_queryButton, m_kind, m_preset, m_start, m_end, m_orderNumber};
    // Date fields are formatted from the pickers even when a preset or an order number is used.
    const QStringList fields = RecordsQueryExchange::requestFields(
        session().userName, session().loginPassword, kind, preset,
        RecordQueryCheck::startField(m_start->date()), RecordQueryCheck::endField(m_end->date()),
        m_orderNumber->text());
    // The view may be destroyed while the reply is awaited; the guard then keeps the rest of the
    // coroutine from touching it.
    QPointer<RecordsView> self(this);
    const RecordsQueryOutcome outcome =
        co_await RecordsQueryExchange::run(*context().client(), fields);
    if (!self)
        co_return;
    // A true result means the outcome was already handled there, so this view shows nothing more.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;

    using Kind = RecordsQueryOutcome::Kind;
    switch (outcome.kind) {
    case Kind::NoRecords:
        warn(owner, QStringLiteral("没有找到相关记录"));
        break;
    case Kind::Found: {
        // For an order-number search, the layout comes from the reply's table, since chooseKind
        // left the columns unchanged for that kind.
        RecordTable table = RecordsQueryExchange::table(outcome, kind);
        if (kind == RecordKinds::orderNumberKind())
            m_grid->setColumns(RecordKinds::layout(table.layout));
        // The new rows replace the previous ones and clear any sort indicator, so they show in the
        // reply's order.
        m_grid->setRows(std::move(table.rows));
        break;
    }
    // Every other outcome kind shows its own text.
    default:
        warn(owner, outcome.text);
        break;
    }
}

QString RecordsView::chooseSavePath(const QString& caption, const QString& suggestedName,
                                    const QString& filter)
{
    // The file dialog belongs to the account (a logout closes it): nothing is written for
    // an account that has gone meanwhile, whose rows are no longer on screen.
    const AccountState::Generation askedUnder = account().generation();
    QString path = PlatformActions::instance().saveFileName(
        shell().messageOwner(), caption, RecentFolder::suggest(suggestedName), filter);
    // An empty path means the dialog was cancelled. A changed generation means a logout or a new
    // login happened while the dialog was open.
    if (path.isEmpty() || !account().isCurrent(askedUnder))
        return {};
    // The suggested name's suffix, unless one the filter offers was typed.
    const QString suffix = QFileInfo(suggestedName).suffix();
    const QString typed = QFileInfo(path).suffix();
    // Take a suggested "a.xlsx" with a filter offering *.xlsx and *.csv: "out" becomes "out.xlsx",
    // "out.CSV" stays as it is, and "out.txt" becomes "out.txt.xlsx".
    if (typed.isEmpty() ||
        !filter.contains(QStringLiteral("*.") + typed.toLower(), Qt::CaseInsensitive))
        path += QLatin1Char('.') + suffix;
    return path;
}

void RecordsView::tellSaved(const QString& what, const QString& path)
{
    // The folder is remembered before the message, so the next save dialog starts there.
    RecentFolder::remember(path);
    SystemMessageBox::show(
        shell().messageOwner(),
        QStringLiteral("%1，文件保存在：\n%2")
            .arg(what, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
        QStringLiteral("提示"), SystemMessageBox::Ok | SystemMessageBox::IconInformation);
}

void RecordsView::exportRows()
{
    QWidget* owner = shell().messageOwner();
    const RecordsTableModel& records = m_grid->records();
    // Exports read the grid's model, so they save the rows and titles on screen rather than
    // running a fresh query.
    if (records.rows().isEmpty()) {
        warn(owner, QStringLiteral("没有可导出的记录"));
        return;
    }
    const QString kind = m_kind->currentText();
    // The suggestion is <kind>_yyyyMMdd_HHmmss.xlsx, built from the current kind text and the
    // local time.
    const QString suggested =
        QStringLiteral("%1_%2.xlsx")
            .arg(kind,
                 PlatformActions::instance().now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path = chooseSavePath(QStringLiteral("导出记录"), suggested,
                                        QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文本 (*.csv)"));
    if (path.isEmpty())
        return;
    bool written = false;
    // Only a .csv ending selects CSV. Any other path, which after chooseSavePath's suffix rule
    // means .xlsx, goes to the workbook writer.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        // QSaveFile writes beside the target and replaces it only on commit, so a failed write
        // leaves an existing file untouched.
        QSaveFile file(path);
        const QByteArray bytes = CsvWriter::write(records.titles(), records.rows());
        written =
            file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    } else {
        written = XlsxRecordsWriter::write(path, kind, records.titles(), records.rows());
    }
    if (!written) {
        warn(owner, QStringLiteral("文件保存失败，请检查保存位置后重试"));
        return;
    }
    tellSaved(QStringLiteral("已导出%1条记录").arg(records.rows().size()), path);
}

void RecordsView::exportReceipt()
{
    QWidget* owner = shell().messageOwner();
    const RecordsTableModel& records = m_grid->records();
    // selectedIndexes lists every cell of the selected row. The first cell's row is taken, and it
    // is rejected if it lies past the model's rows.
    const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || selected.first().row() >= records.rows().size()) {
        warn(owner, QStringLiteral("请先在列表中选择一条记录"));
        return;
    }
    // The receipt carries the account name, the column titles, that row's cells and the time of
    // export.
    const RecordReceipt receipt = RecordReceipt::of(session().userName, records.titles(),
                                                    records.rows().at(selected.first().row()),
                                                    PlatformActions::instance().now());
    const QString number = receipt.orderNumber();
    // The file is named after the receipt's order number, or after the current time when the row
    // yields none.
    const QString path = chooseSavePath(
        QStringLiteral("导出回单"),
        QStringLiteral("回单_%1.pdf")
            .arg(number.isEmpty()
                     ? PlatformActions::instance().now().toString(QStringLiteral("yyyyMMdd_HHmmss"))
                     : number),
        QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // Only the success flag is used; the writer's error text is not shown.
    if (!ReceiptWriter::write(path, receipt)) {
        warn(owner, QStringLiteral("文件保存失败，请检查保存位置后重试"));
        return;
    }
    tellSaved(QStringLiteral("回单已导出"), path);
}

QMenu* RecordsView::showRecordMenu(const QPoint& pos)
{
    // A click outside any row shows no menu and returns null.
    const QModelIndex index = m_grid->indexAt(pos);
    if (!index.isValid())
        return nullptr;
    // The row under the cursor becomes the selection, which every menu action then works on.
    m_grid->selectRow(index.row());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("recordMenu"));
    // The menu is parented to the view and deleted on close, so the caller must not keep the
    // returned pointer past that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(Fonts::yahei(10));
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: #ffffff; border: 1px solid #d4dbe4; padding: 4px 0; }"
                       "QMenu::item { padding: 5px 28px 5px 20px; color: #404040; }"
                       "QMenu::item:selected { background: #d9ecff; color: #202020; }"
                       "QMenu::item:disabled { color: #b0b0b0; }"));
    QAction* receipt =
        menu->addAction(QStringLiteral("导出回单"), this, &RecordsView::exportReceipt);
    // Each action mirrors its button's enabled state at the moment the menu opens.
    BusyIndicator::setRuleEnabled(receipt, m_receiptButton->isEnabled());
    QAction* all = menu->addAction(QStringLiteral("导出"), this, &RecordsView::exportRows);
    BusyIndicator::setRuleEnabled(all, m_exportButton->isEnabled());
    // The recharge-again entry appears only for a logged-in session and a selected row that
    // RechargeAgain::of accepts.
    if (session().loggedIn && selectedRecharge()) {
        menu->addSeparator();
        QAction* again =
            menu->addAction(QStringLiteral("再充一次"), this, &RecordsView::rechargeAgain);
        again->setObjectName(QStringLiteral("rechargeAgainAction"));
    }
    // popup returns at once; the actions run later through their connected slots.
    menu->popup(m_grid->viewport()->mapToGlobal(pos));
    return menu;
}

std::optional<RechargeAgain> RecordsView::selectedRecharge() const
{
    // selectedRows returns indexes only for fully selected rows, and row selection here selects
    // whole rows.
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    const RecordsTableModel& records = m_grid->records();
    const int row = selected.first().row();
    QStringList cells;
    // One cell per layout column, read from the model by row and column.
    for (int column = 0; column < records.columns().size(); ++column)
        cells.append(records.cell(row, column));
    return RechargeAgain::of(records.columns(), cells);
}

void RecordsView::rechargeAgain()
{
    // The login state is checked when the action runs, not only when the menu was built.
    if (!session().loggedIn)
        return;
    if (const std::optional<RechargeAgain> record = selectedRecharge())
        Q_EMIT rechargeAgainRequested(*record);
}
