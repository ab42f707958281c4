#pragma once

#include "batch/core/BatchJournal.h"
#include "batch/core/BatchPrices.h"
#include "batch/core/BatchRow.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class AppContext;
class BatchRunner;
class QLockFile;
class QTextStream;

// One run of vardelo-batch: reads and checks the file's rows, logs in, prices them and
// sends them with BatchRunner, or resumes the account's unfinished batch of the same rows
// (a run that was killed) with the runner's reconciliation. Prints one line per row as its
// status changes, then a summary, and ends with one of the exit codes below.
class BatchCommand : public QObject
{
    Q_OBJECT
public:
    enum ExitCode
    {
        Done = 0,        // every valid row settled (成功, 失败) or refused (被拒绝)
        Usage = 1,       // wrong arguments, or no passwords on standard input
        BadFile = 2,     // the file could not be read, or holds no row that can be sent
        NotStarted = 3,  // login, the service, the journal or another run stood in the way
        Stopped = 4,     // the sending stopped: a wrong pay password, the journal not writable
        Unconfirmed = 5, // rows sent without an answer that the service's records do not list
    };

    struct Options
    {
        QString account;
        QString file;
        bool sendDuplicates = false;    // send rows that repeat an earlier row
        bool resendUnconfirmed = false; // send again the rows the records did not list
        bool again = false;             // a new batch of a file whose batch has finished
    };

    BatchCommand(AppContext& context, Options options, QTextStream& out, QTextStream& err);
    ~BatchCommand() override;

    // Runs the batch; finished() says how it ended. The passwords are wiped once used.
    QCoro::Task<> run(QString loginPassword, QString payPassword);

    // A row as one line: source line, kind, number, face value, status, order number, text
    // (tab-separated).
    static QString lineOf(const BatchRow& row);

Q_SIGNALS:
    void finished(int exitCode);

private:
    QCoro::Task<bool> logIn(QString loginPassword);
    // Prices the rows (BatchPrices: one lookup per kind, face value and carrier); false when
    // the service could not be reached.
    QCoro::Task<bool> priceRows();
    // The rows of the file, checked; duplicates left out unless asked for.
    bool readRows();
    // Which batch of the journal this run carries on, or -1 for a new one; false when it
    // cannot go on (the reason said).
    bool findBatch(qint64* batchId);
    bool sameRows(const QList<BatchRow>& journalRows) const;
    QString runKey() const;
    void rememberRun(qint64 batchId) const;
    qint64 rememberedRun() const;
    void printCosts() const;
    void watchRunner();
    void printRow(int index);
    void scheduleCheck();
    void checkEnd();
    void end(int exitCode, const QString& why = {});

    AppContext& m_context;
    Options m_options;
    QTextStream& m_out;
    QTextStream& m_err;
    QList<BatchRow> m_rows;
    BatchPrices m_prices;
    BatchJournal m_journal;
    std::unique_ptr<QLockFile> m_lock;
    BatchRunner* m_runner = nullptr;
    QList<BatchRow> m_printed;
    bool m_checkQueued = false;
    bool m_ended = false;
};
