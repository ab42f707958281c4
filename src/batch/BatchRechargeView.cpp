/*
 * The batch recharge page. Rows come in from a file or the clipboard, are checked, and are priced
 * with one lookup per row. After a single password confirmation they go to a BatchRunner, which
 * sends them and records them in the account's journal. Until a batch exists, the page works on
 * m_rows. Once the runner creates or reopens a batch, the table shows the runner's rows, and the
 * runner's signals refresh rows, figures and progress. After every change, applyRules() recomputes
 * which buttons are enabled. The row ticket and the account generation let answers that arrive
 * late for an older row set or login be dropped.
 */
#include "batch/BatchRechargeView.h"

#include "batch/BatchConfirmDialog.h"
#include "batch/core/BatchChecks.h"
#include "batch/core/BatchImport.h"
#include "batch/core/BatchRowText.h"
#include "batch/core/BatchRowsModel.h"
#include "batch/core/BatchRunner.h"
#include "batch/core/BatchStatusText.h"
#include "batch/core/BatchSummary.h"
#include "recharge/core/PriceLookupExchange.h"
#include "records/core/XlsxRecordsWriter.h"
#include "session/core/AccountState.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// Gives every button on the page the same look: its object name, an accessible name taken from the
// caption, the font, and a fixed place.
QPushButton* batchButton(QWidget* parent, const QString& caption, const char* name,
                         const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setFont(Fonts::yahei(10));
    button->setGeometry(place);
    return button;
}

QLabel* batchLabel(QWidget* parent, const char* name, const QString& accessibleName,
                   const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(accessibleName);
    label->setFont(Fonts::yahei(10));
    label->setGeometry(place);
    return label;
}

} // namespace

BatchRechargeView::BatchRechargeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("BatchRechargeView"));
    setAutoFillBackground(true);

    m_importButton =
        batchButton(this, QStringLiteral("导入文件"), "batchImportButton", QRect(8, 8, 84, 30));
    m_pasteButton =
        batchButton(this, QStringLiteral("粘贴"), "batchPasteButton", QRect(98, 8, 60, 30));
    m_keepButton = batchButton(this, QStringLiteral("保留重复"), "batchKeepDuplicatesButton",
                               QRect(172, 8, 84, 30));
    m_dropButton = batchButton(this, QStringLiteral("删除重复"), "batchDropDuplicatesButton",
                               QRect(262, 8, 84, 30));
    m_exportButton =
        batchButton(this, QStringLiteral("导出结果"), "batchExportButton", QRect(531, 8, 84, 30));
    m_failedButton =
        batchButton(this, QStringLiteral("失败行重做"), "batchFailedButton", QRect(621, 8, 88, 30));
    m_exportButton->setToolTip(QStringLiteral("把各行的状态和订单号导出为 .xlsx 文件"));
    m_failedButton->setToolTip(QStringLiteral("用失败、被拒绝和已取消的行新建一批"));
    m_failedButton->setAccessibleDescription(m_failedButton->toolTip());
    m_keepButton->setToolTip(QStringLiteral("所选（未选时为全部）重复行照常提交"));
    m_dropButton->setToolTip(QStringLiteral("从本批中删除所选（未选时为全部）重复行"));
    m_source = batchLabel(this, "batchSourceLabel", QStringLiteral("来源"), QRect(352, 8, 174, 30));
    m_source->setText(QStringLiteral("导入 .xlsx/.csv 或从表格粘贴"));
    m_source->setStyleSheet(QStringLiteral("color: rgb(96,96,96);"));

    m_model = new BatchRowsModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("batchRowsTable"));
    m_table->setAccessibleName(QStringLiteral("批量充值明细"));
    m_table->setModel(m_model);
    m_table->setGeometry(8, 44, 701, 292);
    m_table->setFont(Fonts::yahei(9));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Widths of the first seven columns. The last section stretches over whatever is left of the
    // 701-pixel table.
    const int widths[] = {36, 40, 96, 50, 56, 52, 128};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column]);

    m_counts = batchLabel(this, "batchCountsLabel", QStringLiteral("行数"), QRect(8, 340, 701, 22));
    m_money = batchLabel(this, "batchMoneyLabel", QStringLiteral("金额"), QRect(8, 362, 701, 22));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("batchProgress"));
    m_progress->setAccessibleName(QStringLiteral("充值进度"));
    m_progress->setGeometry(8, 390, 430, 22);
    m_progress->setFormat(QStringLiteral("%v / %m"));
    // A range of 0 to 1 at value 0 draws an empty bar. showProgress() sets the real range once a
    // run reports.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    // No figures until a batch runs.
    m_progress->setTextVisible(false);
    m_timeLeft = batchLabel(this, "batchTimeLeftLabel", QStringLiteral("剩余时间"),
                            QRect(448, 390, 261, 22));
    m_runLine =
        batchLabel(this, "batchRunLabel", QStringLiteral("批次状态"), QRect(8, 416, 701, 20));
    m_runLine->setStyleSheet(QStringLiteral("color: rgb(96,96,96);"));
    m_startButton =
        batchButton(this, QStringLiteral("开始充值"), "batchStartButton", QRect(8, 440, 96, 30));
    m_pauseButton =
        batchButton(this, QStringLiteral("暂停"), "batchPauseButton", QRect(110, 440, 70, 30));
    m_resumeButton =
        batchButton(this, QStringLiteral("继续"), "batchResumeButton", QRect(186, 440, 70, 30));
    m_cancelButton = batchButton(this, QStringLiteral("取消未提交"), "batchCancelButton",
                                 QRect(262, 440, 96, 30));
    m_cancelButton->setToolTip(QStringLiteral("未提交的行不再提交；已受理的订单照常办理"));
    m_resendButton = batchButton(this, QStringLiteral("重新提交所选"), "batchResendButton",
                                 QRect(593, 440, 116, 30));
    m_resendButton->setToolTip(QStringLiteral("未确认且在充值记录中未找到的行，确认后重新提交"));

    connect(m_importButton, &QPushButton::clicked, this, &BatchRechargeView::importFile);
    connect(m_pasteButton, &QPushButton::clicked, this, &BatchRechargeView::pasteRows);
    connect(m_keepButton, &QPushButton::clicked, this, &BatchRechargeView::keepDuplicates);
    connect(m_dropButton, &QPushButton::clicked, this, &BatchRechargeView::dropDuplicates);
    connect(m_startButton, &QPushButton::clicked, this, &BatchRechargeView::startBatch);
    connect(m_pauseButton, &QPushButton::clicked, this, &BatchRechargeView::pauseBatch);
    connect(m_resumeButton, &QPushButton::clicked, this, &BatchRechargeView::resumeBatch);
    connect(m_cancelButton, &QPushButton::clicked, this, &BatchRechargeView::cancelBatch);
    connect(m_resendButton, &QPushButton::clicked, this, &BatchRechargeView::resendSelected);
    connect(m_exportButton, &QPushButton::clicked, this, &BatchRechargeView::exportResults);
    connect(m_failedButton, &QPushButton::clicked, this, &BatchRechargeView::newBatchFromFailed);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BatchRechargeView::applyRules);

    m_confirm = new BatchConfirmDialog(this);
    // The dialog stays a child of the page, so it is destroyed with the page. The Window flag
    // keeps it a separate window.
    m_confirm->setWindowFlag(Qt::Window);
    connect(m_confirm, &BatchConfirmDialog::confirmed, this, &BatchRechargeView::confirmed);
    // There is no runner yet, so every button rule in applyRules() is false and all buttons start
    // disabled until switchLoggedIn() runs.
    fillFigures();
    applyRules();
}

BatchRechargeView::~BatchRechargeView() = default;

const QList<BatchRow>& BatchRechargeView::rows() const
{
    return m_model->rows();
}

bool BatchRechargeView::hasBatch() const
{
    // A runner can exist with no batch (id below zero) until it creates or opens one.
    return m_runner && m_runner->batchId() >= 0;
}

bool BatchRechargeView::isRunning() const
{
    if (!hasBatch())
        return false;
    const BatchRunner::State state = m_runner->state();
    // Only these three states lock out import, paste and building a new batch from failed rows.
    // Idle and Finished release them.
    return state == BatchRunner::State::Running || state == BatchRunner::State::Paused ||
           state == BatchRunner::State::Reconciling;
}

void BatchRechargeView::switchLoggedIn(bool loggedOut)
{
    // A password dialog still open for the old login is closed first.
    if (m_confirm)
        m_confirm->reject();
    const QString userName = loggedOut ? QString() : session().userName;
    // The form of an account already open stays as it is (the view may be built at login).
    if (!loggedOut && m_runner && m_journal.isOpen() && m_journal.account() == userName)
        return;
    // Every batch of the ended login, the one shown and those left behind.
    qDeleteAll(findChildren<BatchRunner*>(QString(), Qt::FindDirectChildrenOnly));
    m_runner = nullptr;
    m_journal.close();
    m_rows.clear();
    m_prices.clear();
    // Bumping the ticket makes any price lookup still waiting drop its answers.
    ++m_rowsTicket;
    m_resuming = false;
    m_model->setRows({});
    m_source->setText(QStringLiteral("导入 .xlsx/.csv 或从表格粘贴"));
    m_runLine->clear();
    m_timeLeft->clear();
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // Only a login whose journal opens gets a runner. Otherwise m_runner stays null and every
    // button remains off.
    if (!loggedOut && m_journal.open(userName)) {
        makeRunner();
        openUnfinished();
    }
    fillFigures();
    applyRules();
}

void BatchRechargeView::makeRunner()
{
    if (m_runner) {
        // The batch the page leaves still follows its accepted orders and looks for its lost
        // answers until the login ends; the page no longer shows it.
        disconnect(m_runner, nullptr, this, nullptr);
        // Only ordersAnswered stays connected. The old batch's answered orders still produce
        // notices, but its rows no longer repaint this table.
        connect(m_runner, &BatchRunner::ordersAnswered, this, &BatchRechargeView::ordersAnswered);
    }
    // The new runner starts without a batch, so the page shows m_rows until create() or open().
    m_runner = new BatchRunner(account(), *context().client(), m_journal, this);
    connect(m_runner, &BatchRunner::rowChanged, this, [this](int index) {
        // A figure of the row, never the selection or the current cell.
        m_model->updateRow(index, m_runner->rows().at(index));
        fillFigures();
        applyRules();
    });
    connect(m_runner, &BatchRunner::stateChanged, this, &BatchRechargeView::showRunState);
    connect(m_runner, &BatchRunner::progressChanged, this, &BatchRechargeView::showProgress);
    connect(m_runner, &BatchRunner::ordersAnswered, this, &BatchRechargeView::ordersAnswered);
}

void BatchRechargeView::openUnfinished()
{
    const std::optional<qint64> unfinished = m_journal.unfinishedBatch();
    // If there is no unfinished batch, or the runner cannot open it, the page stays empty with a
    // fresh runner.
    if (!unfinished || !m_runner->open(*unfinished))
        return;
    // Rows sent without an answer are looked for in the records before anything else.
    m_model->setRows(m_runner->rows());
    m_source->setText(QStringLiteral("上次未完成的批次"));
    showRunState();
    // The question is deferred to the event loop, so it is asked after the login handling has
    // returned, not inside it.
    QTimer::singleShot(0, this, &BatchRechargeView::offerUnfinished);
}

void BatchRechargeView::offerUnfinished()
{
    // Nothing to ask when the page is already in front of the user.
    if (!hasBatch() || isVisible())
        return;
    const auto pending =
        std::count_if(m_runner->rows().cbegin(), m_runner->rows().cend(),
                      [](const BatchRow& row) { return row.status == BatchRowStatus::Pending; });
    const int answer = MessageBox::show(
        shell().messageOwner(),
        QStringLiteral("上次的批量充值尚未完成（%1 行待提交）。没有结果的订单会先到充值记录中核对，"
                       "不会重复提交。是否现在打开批量充值页面？")
            .arg(pending),
        MessageBox::NoYes, QString(), MessageBox::QuestionIcon);
    // hasBatch() is checked again after the question, because the batch may have gone while the
    // box was open. In that case nothing is opened.
    if (answer != MessageBox::Yes || !hasBatch())
        return;
    Q_EMIT openRequested();
}

void BatchRechargeView::importFile()
{
    if (!session().loggedIn || isRunning())
        return;
    // The generation is taken before the chooser opens, so a file chosen under an earlier login is
    // ignored.
    const AccountState::Generation askedUnder = account().generation();
    const QString path = PlatformActions::instance().openFileName(
        shell().messageOwner(), QStringLiteral("导入批量充值"),
        QStringLiteral("表格文件(*.xlsx;*.csv)"));
    // The chooser closes at logout: nothing chosen then is used.
    if (path.isEmpty() || !account().isCurrent(askedUnder))
        return;
    // Only the file's name, not its folder, becomes the source shown on the page.
    takeRows(BatchImport::fromFile(path), QFileInfo(path).fileName());
}

void BatchRechargeView::pasteRows()
{
    if (!session().loggedIn || isRunning())
        return;
    const QString text = PlatformActions::instance().clipboardText();
    if (text.trimmed().isEmpty()) {
        MessageBox::warn(shell().messageOwner(),
                         QStringLiteral("剪贴板中没有内容：请先在表格中复制号码和面值两列"));
        return;
    }
    takeRows(BatchImport::fromText(text), QStringLiteral("粘贴的内容"));
}

void BatchRechargeView::takeRows(const BatchImportResult& result, const QString& source)
{
    // A read error or an empty result is reported and leaves the current rows and batch untouched.
    if (!result.error.isEmpty()) {
        MessageBox::warn(shell().messageOwner(), result.error);
        return;
    }
    if (result.rows.isEmpty()) {
        MessageBox::warn(shell().messageOwner(), QStringLiteral("没有读到任何行"));
        return;
    }
    // Replacing an existing batch: its unsent rows are cancelled only after the user agrees.
    // Orders already sent stay with the old runner.
    if (hasBatch()) {
        const auto unsent = std::count_if(
            m_runner->rows().cbegin(), m_runner->rows().cend(),
            [](const BatchRow& row) { return row.status == BatchRowStatus::Pending; });
        if (unsent > 0) {
            const int answer = MessageBox::show(
                shell().messageOwner(),
                QStringLiteral("当前批次还有 %1 行未提交，导入新内容后这些行不再提交。确定吗？")
                    .arg(unsent),
                MessageBox::NoYes, QString(), MessageBox::QuestionIcon);
            // Checked again after the question, so a batch that went away or started running
            // meanwhile is left alone.
            if (answer != MessageBox::Yes || !hasBatch() || isRunning())
                return;
            m_runner->cancel();
        }
        // The batch stays in the journal, closed; its orders are still followed until answered.
        m_journal.closeBatch(m_runner->batchId());
        // The fresh runner has no batch, so the incoming rows are worked on as m_rows until they
        // are confirmed.
        makeRunner();
    }
    m_source->setText(source);
    loadRows(result.rows);
}

void BatchRechargeView::loadRows(const QList<BatchRow>& rows)
{
    m_rows = rows;
    // BatchChecks::check updates the rows in place. Prices stored earlier are applied before the
    // table first shows the rows.
    BatchChecks::check(m_rows);
    m_prices.apply(m_rows);
    ++m_rowsTicket;
    m_resuming = false;
    m_model->setRows(m_rows);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_timeLeft->clear();
    m_runLine->clear();
    fillFigures();
    applyRules();
    // Lookups for the remaining rows start without being awaited. The ticket bumped above ties
    // their answers to this row set.
    priceRows();
}

QCoro::Task<bool> BatchRechargeView::priceRows()
{
    if (!session().loggedIn)
        co_return false;
    // Generation and ticket are captured before the first suspension, and every answer is checked
    // against both.
    const AccountState::Generation generation = account().generation();
    const quint64 ticket = m_rowsTicket;
    BusyIndicator busy{m_startButton, m_importButton, m_pasteButton};
    // toLookUp picks the rows to ask about. They are asked one after another, each awaited before
    // the next.
    const QList<BatchRow> asked = m_prices.toLookUp(m_rows);
    const QString userName = session().userName;
    const QString loginPassword = session().loginPassword;
    QPointer<BatchRechargeView> self(this);
    for (const BatchRow& row : asked) {
        const PriceLookupOutcome outcome = co_await PriceLookupExchange::run(
            *context().client(), BatchPrices::requestFields(userName, loginPassword, row),
            BatchPrices::pageOf(row));
        // The page may be destroyed while a request is out. The QPointer shows this before any
        // member is touched.
        if (!self)
            co_return false;
        // Answers for rows the page no longer shows, or for another login, are dropped.
        if (outcome.stale || !account().isCurrent(generation) || ticket != m_rowsTicket)
            co_return false;
        if (outcome.kind == PriceLookupOutcome::Kind::NetworkFailure) {
            m_runLine->setText(
                QStringLiteral("部分价格未能查询（网络原因），开始充值时会再次查询"));
            // A network failure ends the whole loop, not just the current row. Prices already
            // stored are kept.
            break;
        }
        // The answer is stored and then applied to every row, so all rows that share this price
        // can be filled at once.
        m_prices.store(row, outcome);
        m_prices.apply(m_rows);
        showRows();
        fillFigures();
    }
    applyRules();
    // Returns true only when no row is left without a price. startBatch() refuses to continue
    // otherwise.
    co_return summary().unpriced == 0;
}

void BatchRechargeView::showRows()
{
    // Figures only: the rows are the same rows, so the selection stays.
    if (m_model->rows().size() != m_rows.size()) {
        m_model->setRows(m_rows);
        return;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_model->updateRow(i, m_rows.at(i));
}

BatchSummary BatchRechargeView::summary() const
{
    // Once a batch exists its runner's rows are counted; before that, the imported rows. Both are
    // counted against the current credit balance.
    return BatchSummary::of(hasBatch() ? m_runner->rows() : m_rows, session().creditBalance);
}

void BatchRechargeView::fillFigures()
{
    // With neither a batch nor rows, the counts line shows the expected input format instead of
    // figures.
    if (!hasBatch() && m_rows.isEmpty()) {
        m_counts->setText(QStringLiteral("每行：号码、面值，可选类型（话费/流量，默认话费）和备注；"
                                         "首行可为表头"));
        m_money->clear();
        m_money->setStyleSheet(QString());
        return;
    }
    if (hasBatch()) {
        // A batch in the journal: where its rows stand.
        m_counts->setText(BatchStatusText::counts(m_runner->rows()));
        m_money->setText(BatchStatusText::money(m_runner->rows(), session().creditBalance));
        m_money->setStyleSheet(QString());
        return;
    }
    const BatchSummary figures = summary();
    m_counts->setText(figures.countsText());
    m_money->setText(figures.moneyText() +
                     (figures.creditCovers() ? QString() : QStringLiteral("（余额不足）")));
    m_money->setStyleSheet(figures.creditCovers() ? QString()
                                                  : QStringLiteral("color: rgb(210,40,40);"));
}

void BatchRechargeView::showProgress(int settled, int total, qint64 secondsLeft)
{
    // A total of 0 still gets a range of 1, so the bar does not switch to Qt's busy animation.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(settled);
    m_progress->setTextVisible(true);
    const QList<BatchRow> none;
    const bool batch = hasBatch();
    // Without a batch, the line is built from an empty row list and the Idle state.
    m_timeLeft->setText(BatchStatusText::progressLine(
        batch ? m_runner->rows() : none, batch ? m_runner->state() : BatchRunner::State::Idle,
        settled, total, secondsLeft));
}

void BatchRechargeView::showRunState()
{
    // The lock goes with the sending: a stopped, finished or ended run lets another one start.
    if (!m_runner || m_runner->state() == BatchRunner::State::Idle ||
        m_runner->state() == BatchRunner::State::Finished)
        m_runLock.reset();
    // Without a batch there is no run line to show, only the button rules to refresh.
    if (!hasBatch()) {
        applyRules();
        return;
    }
    m_runLine->setText(BatchStatusText::runLine(m_runner->state(), m_runner->stopReason()));
    // Paused overrides the time-left text, which would otherwise keep the last estimate.
    if (m_runner->state() == BatchRunner::State::Paused)
        m_timeLeft->setText(QStringLiteral("已暂停"));
    fillFigures();
    applyRules();
}

void BatchRechargeView::applyRules()
{
    // "Logged in" here also requires a runner, so with no open journal every button is off.
    const bool loggedIn = session().loggedIn && m_runner;
    const bool batch = hasBatch();
    const BatchRunner::State state = batch ? m_runner->state() : BatchRunner::State::Idle;
    const bool running = isRunning();
    const QList<BatchRow>& shown = m_model->rows();
    const auto any = [&shown](auto test) {
        return std::any_of(shown.cbegin(), shown.cend(), test);
    };
    const bool pending =
        any([](const BatchRow& row) { return row.status == BatchRowStatus::Pending; });
    // Duplicates matter only before a batch exists, and only for rows still pending.
    const bool duplicates = !batch && any([](const BatchRow& row) {
        return row.duplicate && row.status == BatchRowStatus::Pending;
    });
    const bool failed = batch && any([](const BatchRow& row) {
                            return row.status == BatchRowStatus::Failed ||
                                   row.status == BatchRowStatus::Refused ||
                                   row.status == BatchRowStatus::Cancelled;
                        });
    // A batch counts as settled when it is Finished, or when it is Idle with no Pending row left.
    const bool settled = batch && (state == BatchRunner::State::Finished ||
                                   (state == BatchRunner::State::Idle && !pending));
    bool resendable = false;
    // Resend is offered when any selected row can be resent.
    for (int index : selectedRows())
        resendable = resendable || (batch && m_runner->canResend(index));

    // A batch in the journal with rows still to send goes on once the pay password is typed.
    const bool resumable = batch && pending && state == BatchRunner::State::Idle;
    m_startButton->setText(resumable ? QStringLiteral("继续充值") : QStringLiteral("开始充值"));
    m_startButton->setAccessibleName(m_startButton->text());
    BusyIndicator::setRuleEnabled(m_importButton, loggedIn && !running);
    BusyIndicator::setRuleEnabled(m_pasteButton, loggedIn && !running);
    BusyIndicator::setRuleEnabled(m_keepButton, loggedIn && duplicates);
    BusyIndicator::setRuleEnabled(m_dropButton, loggedIn && duplicates);
    // Start works on fresh rows, or on the pending rest of a batch, but only while its runner is
    // Idle.
    BusyIndicator::setRuleEnabled(m_startButton, loggedIn && pending &&
                                                     (!batch || state == BatchRunner::State::Idle));
    BusyIndicator::setRuleEnabled(m_pauseButton, loggedIn && state == BatchRunner::State::Running);
    BusyIndicator::setRuleEnabled(m_resumeButton, loggedIn && state == BatchRunner::State::Paused);
    BusyIndicator::setRuleEnabled(m_cancelButton, loggedIn && batch && pending);
    BusyIndicator::setRuleEnabled(m_resendButton, loggedIn && resendable);
    BusyIndicator::setRuleEnabled(m_exportButton, loggedIn && batch);
    BusyIndicator::setRuleEnabled(m_failedButton, loggedIn && settled && failed);
}

QList<int> BatchRechargeView::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    // The indices are sorted ascending, because the selection model's order is not row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BatchRechargeView::keepDuplicates()
{
    if (hasBatch())
        return;
    QList<int> chosen = selectedRows();
    // An empty selection means every duplicate. With rows 2 and 5 selected, only those two lose
    // the duplicate mark, and only if they carry it.
    const bool all = chosen.isEmpty();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).duplicate && (all || chosen.contains(i)))
            m_rows[i].duplicate = false;
    }
    // The row count is unchanged, so showRows() updates in place and the selection stays.
    showRows();
    fillFigures();
    applyRules();
}

void BatchRechargeView::dropDuplicates()
{
    if (hasBatch())
        return;
    const QList<int> chosen = selectedRows();
    const bool all = chosen.isEmpty();
    QList<BatchRow> kept;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!(m_rows.at(i).duplicate && (all || chosen.contains(i))))
            kept.append(m_rows.at(i));
    }
    m_rows = kept;
    // Rows were removed, so the model is reset and the selection is lost.
    m_model->setRows(m_rows);
    fillFigures();
    applyRules();
}

QCoro::Task<> BatchRechargeView::startBatch()
{
    if (!session().loggedIn || !m_runner)
        co_return;
    QWidget* owner = shell().messageOwner();
    if (hasBatch()) {
        // The rest of a batch already in the journal.
        if (m_runner->state() != BatchRunner::State::Idle)
            co_return;
        // Only Pending rows are counted and summed, so rows already sent are not charged again.
        int orders = 0;
        double cost = 0;
        for (const BatchRow& row : m_runner->rows()) {
            if (row.status == BatchRowStatus::Pending) {
                ++orders;
                cost += row.price;
            }
        }
        if (orders == 0)
            co_return;
        // m_resuming tells confirmed() to start the existing batch rather than create a new one.
        m_resuming = true;
        m_confirm->showFor(orders, cost, true);
        co_return;
    }
    BatchSummary figures = summary();
    // Refusals are checked in order: duplicates, then missing prices, then nothing to send, then
    // credit. The first that applies ends the start.
    if (figures.duplicates > 0) {
        MessageBox::warn(
            owner,
            QStringLiteral("还有 %1 行与前面的行重复，请先选择保留或删除").arg(figures.duplicates));
        co_return;
    }
    if (figures.unpriced > 0) {
        QPointer<BatchRechargeView> self(this);
        // Pricing may suspend. Afterwards the page may be gone or its rows changed, so the summary
        // is recomputed.
        const bool priced = co_await priceRows();
        if (!self)
            co_return;
        figures = summary();
        if (!priced || figures.unpriced > 0) {
            ServiceNotices::showNetworkFailure(owner);
            co_return;
        }
    }
    if (figures.sendable == 0) {
        MessageBox::warn(owner, QStringLiteral("没有可以提交的行"));
        co_return;
    }
    if (!figures.creditCovers()) {
        MessageBox::warn(owner, QStringLiteral("信用点账户余额不足"));
        co_return;
    }
    m_resuming = false;
    // Only the sendable rows and their total cost appear in the dialog.
    m_confirm->showFor(figures.sendable, figures.costTotal, false);
}

void BatchRechargeView::confirmed(const QString& payPassword)
{
    if (!session().loggedIn || !m_runner)
        return;
    // One sending run per account at a time: the command-line runner takes the same lock.
    if (!m_runLock) {
        auto lock = std::make_unique<QLockFile>(BatchJournal::runLockOf(session().userName));
        // tryLock(0) does not wait. A lock already held elsewhere is refused at once.
        if (!lock->tryLock(0)) {
            MessageBox::warn(shell().messageOwner(),
                             QStringLiteral("该账户的另一个批量充值正在进行"));
            return;
        }
        // The lock is kept until showRunState() sees the runner Idle or Finished, or until there
        // is no runner.
        m_runLock = std::move(lock);
    }
    if (!m_resuming) {
        // A batch created meanwhile stops a second create() from the same rows.
        if (hasBatch())
            return;
        // create() records the rows in the journal. A negative id means nothing was recorded, and
        // then nothing is sent.
        const qint64 id = m_runner->create(m_rows);
        if (id < 0) {
            MessageBox::warn(shell().messageOwner(),
                             QStringLiteral("无法记录本批充值，未提交任何订单：") +
                                 m_journal.error());
            return;
        }
        // From here on the runner's rows are the page's rows, and m_rows is emptied.
        m_rows.clear();
        m_model->setRows(m_runner->rows());
    }
    // The page does not store the password; it is passed straight on to the runner.
    m_runner->start(payPassword);
    showRunState();
}

void BatchRechargeView::pauseBatch()
{
    if (m_runner)
        m_runner->pause();
}

void BatchRechargeView::resumeBatch()
{
    if (m_runner)
        m_runner->resume();
}

void BatchRechargeView::cancelBatch()
{
    if (!hasBatch())
        return;
    const int answer = MessageBox::show(
        shell().messageOwner(),
        QStringLiteral("取消后，尚未提交的行不再提交。已经发出或已受理的订单无法取消，会照常办理。"
                       "确定取消吗？"),
        MessageBox::NoYes, QString(), MessageBox::QuestionIcon);
    // Checked again after the question, so a batch that went away while the box was open is not
    // cancelled.
    if (answer == MessageBox::Yes && hasBatch())
        m_runner->cancel();
}

void BatchRechargeView::resendSelected()
{
    if (!hasBatch())
        return;
    const QList<int> chosen = selectedRows();
    QList<int> offered;
    // Only selected rows that the runner allows to be resent are offered, and only they are
    // counted in the question.
    for (int index : chosen) {
        if (m_runner->canResend(index))
            offered.append(index);
    }
    if (offered.isEmpty())
        return;
    const int answer = MessageBox::show(
        shell().messageOwner(),
        QStringLiteral("这 %1 行发出后没有收到回复，充值记录中也没有找到。重新提交会再下一次订单，"
                       "确定重新提交吗？")
            .arg(offered.size()),
        MessageBox::NoYes, QString(), MessageBox::QuestionIcon);
    if (answer != MessageBox::Yes || !hasBatch())
        return;
    for (int index : offered)
        m_runner->resend(index);
}

void BatchRechargeView::exportResults()
{
    if (!hasBatch())
        return;
    const AccountState::Generation askedUnder = account().generation();
    const QString path = PlatformActions::instance().saveFileName(
        shell().messageOwner(), QStringLiteral("导出批量充值结果"),
        QStringLiteral("批量充值结果.xlsx"), QStringLiteral("Excel 工作簿(*.xlsx)"));
    // The export is dropped if the login changed or the batch went away while the chooser was
    // open.
    if (path.isEmpty() || !account().isCurrent(askedUnder) || !hasBatch())
        return;
    QList<QStringList> lines;
    for (const BatchRow& row : m_runner->rows())
        lines.append(BatchRowText::exportLine(row));
    QString error;
    // Writes one line per batch row, in runner order, under a fixed header. A failed write shows
    // the writer's error message.
    if (!XlsxRecordsWriter::write(path, QStringLiteral("批量充值"), BatchRowText::exportHeader(),
                                  lines, &error)) {
        MessageBox::warn(shell().messageOwner(), QStringLiteral("导出失败：") + error);
        return;
    }
    MessageBox::inform(shell().messageOwner(), QStringLiteral("已导出到 ") + path);
}

void BatchRechargeView::newBatchFromFailed()
{
    if (!hasBatch() || isRunning())
        return;
    QList<BatchRow> again;
    for (const BatchRow& row : m_runner->rows()) {
        if (row.status != BatchRowStatus::Failed && row.status != BatchRowStatus::Refused &&
            row.status != BatchRowStatus::Cancelled)
            continue;
        // The fresh row copies only line, kind, number, face value and note. Status, price and
        // order data start over, and loadRows() checks and prices them again.
        BatchRow fresh;
        fresh.line = row.line;
        fresh.kind = row.kind;
        fresh.number = row.number;
        fresh.faceValue = row.faceValue;
        fresh.note = row.note;
        again.append(fresh);
    }
    // With no failed, refused or cancelled row, the current batch stays open and shown.
    if (again.isEmpty())
        return;
    // The finished batch stays in the journal, closed; the page starts a new one.
    m_journal.closeBatch(m_runner->batchId());
    makeRunner();
    m_source->setText(QStringLiteral("失败行重做"));
    loadRows(again);
}
