/*
 * Runs one recharge batch from the command line. run() reads and checks the file's rows, signs in,
 * opens the account's journal, takes the account's run lock, and then either resumes the account's
 * unfinished batch, stops if this file's batch has already finished, or prices the rows and
 * creates a new batch. A BatchRunner then sends the rows, and its signals print each changed row
 * to the output stream. Those signals also queue a single check that decides when the run is over.
 * end() prints the status totals and emits finished() with the exit code only once, so later
 * signals change nothing.
 */
#include "BatchCommand.h"

#include "batch/core/BatchChecks.h"
#include "batch/core/BatchImport.h"
#include "batch/core/BatchRowText.h"
#include "batch/core/BatchRunner.h"
#include "batch/core/BatchSummary.h"
#include "recharge/core/PriceLookupExchange.h"
#include "session/core/AppContext.h"
#include "session/core/LoginExchange.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

namespace {

const QChar Tab = QLatin1Char('\t');

// The batches this program made, by account and rows, so that running the same command again
// after its batch has finished sends nothing twice.
QString runsFile()
{
    // The file lives in the application's data folder. QSettings writes it in INI format, with one
    // key per account-and-rows hash under the "runs/" group.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("batches/vardelo-batch-runs.ini"));
}

// Nothing more will become of the row in this batch.
bool rowIsOver(BatchRowStatus status)
{
    // Pending, Submitting, Processing and Unconfirmed are left out because those rows can still
    // change, so checkEnd() keeps waiting for them.
    return status == BatchRowStatus::Invalid || status == BatchRowStatus::Succeeded ||
           status == BatchRowStatus::Failed || status == BatchRowStatus::Refused ||
           status == BatchRowStatus::Cancelled;
}

QString duplicateReason()
{
    return QStringLiteral("与前面一行的类型、号码和面值相同（要提交请加 --send-duplicates）");
}

QString signInFailure(const LoginOutcome& outcome)
{
    switch (outcome.kind) {
    case LoginOutcome::Kind::NetworkFailure:
    case LoginOutcome::Kind::Refused:
        return QStringLiteral("登录失败：无法连接服务");
    case LoginOutcome::Kind::WrongVersion:
        return QStringLiteral("登录失败：版本不正确");
    case LoginOutcome::Kind::WrongPassword:
        return QStringLiteral("登录失败：用户名或密码有误");
    default:
        return QStringLiteral("登录失败：") + outcome.text;
    }
}

} // namespace

BatchCommand::BatchCommand(AppContext& context, Options options, QTextStream& out, QTextStream& err)
    : m_context(context), m_options(std::move(options)), m_out(out), m_err(err)
{
}

BatchCommand::~BatchCommand()
{
    delete m_runner;
}

// Builds one output line of seven tab-separated fields: file line, kind, number, face value,
// status, order number and detail.
QString BatchCommand::lineOf(const BatchRow& row)
{
    QString text = BatchRowText::detail(row);
    // One row, one line, whatever the service said.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Tabs in the detail become spaces so the text cannot add extra fields to the line.
    text.replace(Tab, QLatin1Char(' '));
    return QString::number(row.line) + Tab + row.kind + Tab + row.number + Tab + row.faceValue +
           Tab + BatchRowText::status(row.status) + Tab + row.orderNumber + Tab + text;
}

// The steps run in a fixed order. The file is read before signing in, so a bad file fails without
// any network call. The lock is taken before the journal is searched, so two runs cannot both
// resume or create the same batch. Both passwords are zero-filled on every path out of this
// coroutine.
QCoro::Task<> BatchCommand::run(QString loginPassword, QString payPassword)
{
    if (!readRows()) {
        end(BadFile);
        co_return;
    }
    const bool loggedIn = co_await logIn(loginPassword);
    loginPassword.fill(QLatin1Char('\0'));
    if (!loggedIn) {
        payPassword.fill(QLatin1Char('\0'));
        end(NotStarted);
        co_return;
    }
    if (!m_journal.open(m_options.account)) {
        payPassword.fill(QLatin1Char('\0'));
        end(NotStarted, QStringLiteral("无法打开批量充值记录：") + m_journal.error());
        co_return;
    }
    // One run per account at a time; a killed run's lock is stale and taken over.
    m_lock = std::make_unique<QLockFile>(BatchJournal::runLockOf(m_options.account));
    // A timeout of 0 makes tryLock return at once instead of waiting for the other run to finish.
    if (!m_lock->tryLock(0)) {
        payPassword.fill(QLatin1Char('\0'));
        end(NotStarted, QStringLiteral("该账户的另一个批量充值正在进行"));
        co_return;
    }

    qint64 batchId = -1;
    // A false return means findBatch() has already called end() with its own reason, so no other
    // message is printed here.
    if (!findBatch(&batchId)) {
        payPassword.fill(QLatin1Char('\0'));
        co_return;
    }
    m_runner = new BatchRunner(m_context.account(), *m_context.client(), m_journal);
    watchRunner();
    if (batchId >= 0) {
        m_err << QStringLiteral("继续批次 %1").arg(batchId) << Qt::endl;
        if (!m_runner->open(batchId)) {
            payPassword.fill(QLatin1Char('\0'));
            end(NotStarted, QStringLiteral("无法打开批次 %1").arg(batchId));
            co_return;
        }
    } else {
        // Only new batches are priced. A resumed batch takes its rows and state from the journal
        // through open().
        const bool priced = co_await priceRows();
        if (!priced) {
            payPassword.fill(QLatin1Char('\0'));
            end(NotStarted, QStringLiteral("无法查询进货价：无法连接服务"));
            co_return;
        }
        printCosts();
        batchId = m_runner->create(m_rows);
        if (batchId < 0) {
            payPassword.fill(QLatin1Char('\0'));
            end(NotStarted, QStringLiteral("无法写入批量充值记录：") + m_journal.error());
            co_return;
        }
        // The batch is remembered as soon as it exists, so running the same file again finds it
        // even if this run is killed.
        rememberRun(batchId);
        m_err << QStringLiteral("批次 %1").arg(batchId) << Qt::endl;
    }
    // Prints every row once before sending starts. printRow() then prints a row again only when
    // its status, order number or service text changes.
    for (int i = 0; i < m_runner->rows().size(); ++i)
        printRow(i);
    m_runner->start(payPassword);
    payPassword.fill(QLatin1Char('\0'));
    // If start() settles nothing, no signal may arrive, so the end check is queued here as well.
    scheduleCheck();
}

// Duplicates are settled here, before any batch exists. For example, when a file has the same
// kind, number and face value twice, the second row is left out without --send-duplicates and sent
// with it.
bool BatchCommand::readRows()
{
    const BatchImportResult imported = BatchImport::fromFile(m_options.file);
    if (!imported.error.isEmpty()) {
        m_err << m_options.file << QStringLiteral("：") << imported.error << Qt::endl;
        return false;
    }
    m_rows = imported.rows;
    BatchChecks::check(m_rows);
    bool any = false;
    for (BatchRow& row : m_rows) {
        if (row.status == BatchRowStatus::Pending && row.duplicate) {
            // Decided here, once: sent as asked, or left out.
            row.duplicate = false;
            if (!m_options.sendDuplicates) {
                row.status = BatchRowStatus::Invalid;
                row.invalidReason = duplicateReason();
            }
        }
        any = any || row.status == BatchRowStatus::Pending;
    }
    // When no row can be sent, every row is still printed so the user can see each invalid reason.
    if (!any) {
        for (const BatchRow& row : std::as_const(m_rows))
            m_out << lineOf(row) << Qt::endl;
        m_err << m_options.file << QStringLiteral("：没有可以提交的行") << Qt::endl;
    }
    return any;
}

QCoro::Task<bool> BatchCommand::logIn(QString loginPassword)
{
    const QStringList fields = LoginExchange::requestFields(m_options.account, loginPassword,
                                                            m_context.config.clientVersion);
    const LoginOutcome outcome = co_await LoginExchange::run(*m_context.client(), fields);
    if (outcome.kind != LoginOutcome::Kind::Success) {
        m_err << signInFailure(outcome) << Qt::endl;
        co_return false;
    }
    // Field 2 of the answer must name the account that signed in. Otherwise the session would be
    // filled with another account's figures.
    if (outcome.fields.text(2) != m_options.account) {
        // The service answered for another account: go no further.
        m_err << signInFailure({}) << Qt::endl;
        co_return false;
    }
    m_context.account().logIn(m_options.account, loginPassword, outcome.fields, {});
    co_return true;
}

QCoro::Task<bool> BatchCommand::priceRows()
{
    // Only the rows that toLookUp() returns are asked about. The first row whose price stays
    // unknown stops the loop, and prices are applied to m_rows only when every lookup has
    // succeeded.
    for (const BatchRow& row : m_prices.toLookUp(m_rows)) {
        const Session& session = m_context.session();
        const QStringList fields =
            BatchPrices::requestFields(session.userName, session.loginPassword, row);
        const PriceLookupOutcome outcome = co_await PriceLookupExchange::run(
            *m_context.client(), fields, BatchPrices::pageOf(row));
        m_prices.store(row, outcome);
        if (!m_prices.isKnown(row))
            co_return false;
    }
    m_prices.apply(m_rows);
    co_return true;
}

bool BatchCommand::findBatch(qint64* batchId)
{
    *batchId = -1;
    // An unfinished batch takes precedence over a remembered run. It is resumed only if its rows
    // match this file line for line, and otherwise the command refuses to start.
    if (const std::optional<qint64> unfinished = m_journal.unfinishedBatch()) {
        const std::optional<QList<BatchRow>> rows = m_journal.batchRows(*unfinished);
        if (rows && sameRows(*rows)) {
            *batchId = *unfinished;
            return true;
        }
        end(NotStarted,
            QStringLiteral("该账户有未完成的批次 %1，其中的行与 %2 不同；请先在客户端中完成它")
                .arg(*unfinished)
                .arg(m_options.file));
        return false;
    }
    // A return of -1 means there is no record of this file for this account. Either that or
    // --again leads straight to a new batch.
    const qint64 earlier = rememberedRun();
    if (earlier < 0 || m_options.again)
        return true;
    const std::optional<QList<BatchRow>> rows = m_journal.batchRows(earlier);
    if (!rows || !sameRows(*rows))
        return true;
    // This file's batch has run to its end: say how it went and send nothing.
    for (const BatchRow& row : *rows)
        m_out << lineOf(row) << Qt::endl;
    // m_runner does not exist yet, so end() totals the statuses of the finished batch from
    // m_printed.
    m_printed = *rows;
    end(Done, QStringLiteral("该文件的批次 %1 已经完成，没有再次提交（再次提交请加 --again）")
                  .arg(earlier));
    return false;
}

// Compares only line, kind, number and face value, in order. Statuses and order numbers from the
// journal do not count.
bool BatchCommand::sameRows(const QList<BatchRow>& journalRows) const
{
    if (journalRows.size() != m_rows.size())
        return false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const BatchRow& a = journalRows.at(i);
        const BatchRow& b = m_rows.at(i);
        if (a.line != b.line || a.kind != b.kind || a.number != b.number ||
            a.faceValue != b.faceValue)
            return false;
    }
    return true;
}

// Hashes the account, then each row as a newline followed by its tab-joined fields. Reordering
// rows, or changing a row's line number, gives a different key and therefore a new batch.
QString BatchCommand::runKey() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_options.account.toUtf8());
    for (const BatchRow& row : m_rows) {
        const QString part = QLatin1Char('\n') + QString::number(row.line) + Tab + row.kind + Tab +
                             row.number + Tab + row.faceValue;
        hash.addData(part.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

void BatchCommand::rememberRun(qint64 batchId) const
{
    QSettings runs(runsFile(), QSettings::IniFormat);
    runs.setValue(QStringLiteral("runs/") + runKey(), batchId);
    runs.sync();
}

// A missing key gives an invalid value that fails toLongLong, so the result is -1.
qint64 BatchCommand::rememberedRun() const
{
    const QSettings runs(runsFile(), QSettings::IniFormat);
    bool ok = false;
    const qint64 id = runs.value(QStringLiteral("runs/") + runKey()).toLongLong(&ok);
    return ok ? id : -1;
}

void BatchCommand::printCosts() const
{
    const BatchSummary summary = BatchSummary::of(m_rows, m_context.session().creditBalance);
    m_err << summary.countsText() << QStringLiteral("；") << summary.moneyText() << Qt::endl;
    // Running short of credit is only a warning, and sending goes ahead.
    if (!summary.creditCovers())
        m_err << QStringLiteral("信用点余额不足以提交全部的行：余额用完后的行会被拒绝") << Qt::endl;
}

void BatchCommand::watchRunner()
{
    connect(m_runner, &BatchRunner::rowChanged, this, [this](int index) {
        printRow(index);
        scheduleCheck();
    });
    connect(m_runner, &BatchRunner::stateChanged, this, &BatchCommand::scheduleCheck);
    connect(m_runner, &BatchRunner::progressChanged, this, &BatchCommand::scheduleCheck);
}

// Pads m_printed with placeholders whose status is -1, so a row's first print always differs from
// what was shown. For example, if index 3 arrives while m_printed holds 1 entry, three
// placeholders are appended.
void BatchCommand::printRow(int index)
{
    const BatchRow& row = m_runner->rows().at(index);
    while (m_printed.size() <= index) {
        BatchRow unseen;
        unseen.status = BatchRowStatus(-1);
        m_printed.append(unseen);
    }
    BatchRow& shown = m_printed[index];
    if (shown.status == row.status && shown.orderNumber == row.orderNumber &&
        shown.serviceText == row.serviceText)
        return;
    shown = row;
    m_out << lineOf(row) << Qt::endl;
}

// Combines the several signals of one event-loop turn into a single checkEnd(). For example,
// rowChanged and progressChanged together queue one zero-delay call.
void BatchCommand::scheduleCheck()
{
    if (m_checkQueued || m_ended)
        return;
    m_checkQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_checkQueued = false;
        checkEnd();
    });
}

// Sorts the rows that are not over into three groups: pending, unconfirmed rows the runner can
// resend, and open rows that still await an answer.
void BatchCommand::checkEnd()
{
    if (m_ended || !m_runner)
        return;
    const QList<BatchRow>& rows = m_runner->rows();
    bool open = false;
    bool pending = false;
    QList<int> offered;
    for (int i = 0; i < rows.size(); ++i) {
        const BatchRowStatus status = rows.at(i).status;
        if (rowIsOver(status))
            continue;
        if (status == BatchRowStatus::Pending)
            pending = true;
        else if (status == BatchRowStatus::Unconfirmed && m_runner->canResend(i))
            offered.append(i);
        else
            open = true;
    }
    // With --resend-unconfirmed, the offered rows are resent and the check waits, because their
    // new statuses will queue another check.
    if (!offered.isEmpty() && m_options.resendUnconfirmed) {
        for (int i : std::as_const(offered))
            m_runner->resend(i);
        return;
    }
    if (open)
        return;
    const BatchRunner::State state = m_runner->state();
    // While rows are pending, the run ends only when the runner is idle or finished, that is, when
    // it has stopped sending.
    if (pending) {
        if (state == BatchRunner::State::Idle || state == BatchRunner::State::Finished)
            end(Stopped, m_runner->stopReason().isEmpty() ? QStringLiteral("提交已停止")
                                                          : m_runner->stopReason());
        return;
    }
    if (!offered.isEmpty()) {
        end(Unconfirmed, QStringLiteral("有 %1 行已提交但服务的记录中找不到，没有重新提交"
                                        "（确认后重新提交请加 --resend-unconfirmed）")
                             .arg(offered.size()));
        return;
    }
    // The journal closes the batch only when nothing is left to send or resend, so an unfinished
    // batch can still be resumed next time.
    m_journal.closeBatch(m_runner->batchId());
    end(Done);
}

void BatchCommand::end(int exitCode, const QString& why)
{
    if (m_ended)
        return;
    m_ended = true;
    // Before a runner exists, the rows come from m_printed, which is empty unless findBatch()
    // filled it.
    const QList<BatchRow>& rows = m_runner ? m_runner->rows() : m_printed;
    if (!rows.isEmpty()) {
        int counts[9] = {};
        for (const BatchRow& row : rows) {
            const int status = int(row.status);
            // The status -1 of the placeholders, and any value outside the nine statuses counted
            // below, is skipped.
            if (status >= 0 && status < 9)
                ++counts[status];
        }
        m_out << QStringLiteral("合计 %1 行：成功 %2，失败 %3，处理中 %4，被拒绝 %5，未确认 %6，"
                                "待提交 %7，提交中 %8，无效 %9，已取消 %10")
                     .arg(rows.size())
                     .arg(counts[int(BatchRowStatus::Succeeded)])
                     .arg(counts[int(BatchRowStatus::Failed)])
                     .arg(counts[int(BatchRowStatus::Processing)])
                     .arg(counts[int(BatchRowStatus::Refused)])
                     .arg(counts[int(BatchRowStatus::Unconfirmed)])
                     .arg(counts[int(BatchRowStatus::Pending)])
                     .arg(counts[int(BatchRowStatus::Submitting)])
                     .arg(counts[int(BatchRowStatus::Invalid)])
                     .arg(counts[int(BatchRowStatus::Cancelled)])
              << Qt::endl;
    }
    if (!why.isEmpty())
        m_err << why << Qt::endl;
    Q_EMIT finished(exitCode);
}
