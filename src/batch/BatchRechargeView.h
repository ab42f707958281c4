#pragma once

#include "batch/core/BatchJournal.h"
#include "batch/core/BatchPrices.h"
#include "batch/core/BatchRow.h"
#include "shell/ViewBase.h"

#include <QList>
#include <QLockFile>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>

class BatchConfirmDialog;
class BatchRowsModel;
class BatchRunner;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
struct BatchImportResult;
struct BatchSummary;

// Batch recharge (717 × 477, laid over the recharge pages by the strip's seventh entry): rows
// from an .xlsx or .csv file or pasted from a spreadsheet, checked and priced before anything
// is sent, one confirmation with the pay password for the whole batch, then the rows go out
// one by one (BatchRunner) with their statuses, a progress bar and the time left; pause,
// resume and cancel. Finished rows export to .xlsx, and the failed ones make a new batch.
// A batch left unfinished (a crash, a lost connection, a logout) opens again at the
// account's next login; what was sent without an answer is looked for first.
class BatchRechargeView : public ViewBase
{
    Q_OBJECT
public:
    BatchRechargeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
    ~BatchRechargeView() override;

    // The lines under the table: the rows' counts and money, or the import hint. Run too when
    // the account's figures change (a refresh, an answered order), so the credit balance
    // follows them; texts only, nothing the user chose or typed changes.
    void fillFigures();

    // The handlers of the page's buttons.
    void importFile();
    void pasteRows();
    void keepDuplicates();
    void dropDuplicates();
    QCoro::Task<> startBatch();
    void pauseBatch();
    void resumeBatch();
    void cancelBatch();
    void resendSelected();
    void exportResults();
    void newBatchFromFailed();

    // The rows as the page shows them.
    const QList<BatchRow>& rows() const;
    // The logged-in and logged-out forms; the shell connects this to the account state.
    void switchLoggedIn(bool loggedOut);

Q_SIGNALS:
    // The service answered accepted orders: the balances are worth fetching again.
    void ordersAnswered();
    // The user wants the unfinished batch in front: the recharge view shows the page.
    void openRequested();

private:
    bool hasBatch() const;
    bool isRunning() const;
    void takeRows(const BatchImportResult& result, const QString& source);
    void loadRows(const QList<BatchRow>& rows);
    QCoro::Task<bool> priceRows();
    void showRows();
    void showProgress(int settled, int total, qint64 secondsLeft);
    void showRunState();
    void applyRules();
    void confirmed(const QString& payPassword);
    void makeRunner();
    void openUnfinished();
    void offerUnfinished();
    BatchSummary summary() const;
    QList<int> selectedRows() const;

    BatchJournal m_journal;
    BatchRunner* m_runner = nullptr;
    // Held while this page sends: one sending run per account, vardelo-batch included.
    std::unique_ptr<QLockFile> m_runLock;
    BatchPrices m_prices;
    // The rows while they are checked and priced, before the journal has them.
    QList<BatchRow> m_rows;
    // Bumped whenever other rows are taken: a price answer for the earlier ones is dropped.
    quint64 m_rowsTicket = 0;
    bool m_resuming = false;

    BatchRowsModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_pasteButton = nullptr;
    QPushButton* m_keepButton = nullptr;
    QPushButton* m_dropButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_failedButton = nullptr;
    QLabel* m_source = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_money = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_timeLeft = nullptr;
    QLabel* m_runLine = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QPushButton* m_resumeButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_resendButton = nullptr;
    QPointer<BatchConfirmDialog> m_confirm;
};
