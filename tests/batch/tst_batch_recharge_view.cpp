// The batch recharge page against the demo service: rows pasted from a spreadsheet are checked
// and priced, duplicates wait for the user, the summary adds up against the credit balance,
// one confirmation takes the pay password, and the rows go out and come back answered. The
// page reopens an unfinished batch at the next login.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeOrderStore.h"

#include "app/MainWindow.h"
#include "batch/BatchConfirmDialog.h"
#include "batch/BatchRechargeView.h"
#include "batch/core/BatchJournal.h"
#include "recharge/RechargeStrip.h"
#include "recharge/RechargeStripEntry.h"
#include "recharge/RechargeView.h"
#include "session/core/AccountState.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

class BatchRechargeViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void entryFollowsTheSignIn();
    void pasteCheckPriceAndRun();
    void cancelKeepsAcceptedOrders();
    void unfinishedBatchAtNextSignIn();

private:
    BatchRechargeView* openPage();
    // Pastes the rows and sends them with the pay password, once the confirmation shows.
    void pasteAndSend(BatchRechargeView* page, const QString& rows);
    QList<RechargeOrder> ordersOf(const QString& account);

    DemoServiceRunner m_demo;
    std::unique_ptr<ShellHarness> m_shell;
};

// Runs once. The demo service must be up. Message boxes go through the hook, so tests can set an
// answer in advance and read the last text rather than wait on a modal box. The service holds each
// order's answer back 50 ms, so rows can be seen between statuses.
void BatchRechargeViewTest::initTestCase()
{
    QVERIFY(m_demo.isRunning());
    MessageBoxHook::enable(true);
    m_demo.answerOrdersAfter(50ms);
}

void BatchRechargeViewTest::init()
{
    // Each test gets a fresh shell that starts logged out. The hook's records are cleared so
    // last() only sees boxes from this test.
    MessageBoxHook::clear();
    m_shell = std::make_unique<ShellHarness>(m_demo.serviceUrl(), m_demo.fileUrl(),
                                             m_demo.outsideOrigin());
}

void BatchRechargeViewTest::cleanup()
{
    // m_shell is checked because init may not have created it. Waiting for idle before the reset
    // lets pending work finish while the window still exists.
    if (m_shell)
        m_shell->waitIdle();
    m_shell.reset();
}

// Reaches the batch page through the strip's batch entry, which only shows once logged in, so
// callers log in first. builtView may give null, and callers check for it.
BatchRechargeView* BatchRechargeViewTest::openPage()
{
    m_shell->window().navigateTo(Section::Recharge);
    auto* strip = named<RechargeStrip>(m_shell->window().view<RechargeView>(), "rechargeStrip");
    named<RechargeStripEntry>(strip, "stripBatch")->click();
    return m_shell->window().builtView<BatchRechargeView>();
}

void BatchRechargeViewTest::pasteAndSend(BatchRechargeView* page, const QString& rows)
{
    m_shell->platform().clipboard = rows;
    named<QPushButton>(page, "batchPasteButton")->click();
    // A QVERIFY failure here returns only from this helper, so callers check
    // QTest::currentTestFailed before going on.
    QVERIFY(m_shell->waitIdle());
    named<QPushButton>(page, "batchStartButton")->click();
    auto* confirm = named<BatchConfirmDialog>(page, "batchConfirmDialog");
    QTRY_VERIFY(confirm->isVisible());
    named<QLineEdit>(confirm, "batchPayPasswordEdit")->setText(QStringLiteral("pay123456"));
    named<QPushButton>(confirm, "batchConfirmButton")->click();
}

QList<RechargeOrder> BatchRechargeViewTest::ordersOf(const QString& account)
{
    // The window runs from ten minutes back to one minute ahead, so orders placed earlier in that
    // window are counted too. Callers that need an exact count take a baseline first.
    const QDateTime now = QDateTime::currentDateTime();
    return RechargeOrderStore(&m_demo.database())
        .orders(account, now.addSecs(-600), now.addSecs(60));
}

void BatchRechargeViewTest::entryFollowsTheSignIn()
{
    // The entry is looked up before login and kept, so the same widget is checked hidden, then
    // shown, then hidden again.
    m_shell->window().navigateTo(Section::Recharge);
    auto* strip = named<RechargeStrip>(m_shell->window().view<RechargeView>(), "rechargeStrip");
    auto* entry = named<RechargeStripEntry>(strip, "stripBatch");
    QVERIFY(entry->isHidden());
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo4")));
    m_shell->window().navigateTo(Section::Recharge);
    QVERIFY(!entry->isHidden());
    QCOMPARE(entry->text(), QStringLiteral("批量充值"));
    entry->click();
    auto* page = m_shell->window().builtView<BatchRechargeView>();
    QVERIFY(page && page->isVisible());
    // Logged out, the entry goes and the strip is back on its first page.
    m_shell->account().logOut();
    QVERIFY(entry->isHidden());
    QCOMPARE(strip->selected(), 1);
    QVERIFY(!page->isVisible());
}

void BatchRechargeViewTest::pasteCheckPriceAndRun()
{
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo3")));
    BatchRechargeView* page = openPage();
    QVERIFY(page);
    // Baselines taken before the batch: afterwards the balance must fall and the order count must
    // rise by exactly the four sendable rows.
    const double creditBefore = m_shell->session().creditBalance;
    const int ordersBefore = int(ordersOf(QStringLiteral("demo3")).size());

    // The header line is not a row. Of the six data rows, the second 13700000101 row is the
    // duplicate and the seven-digit 1380000 row is invalid. The row with an empty type and note
    // still counts as sendable and is priced 49.5.
    m_shell->platform().clipboard = QStringLiteral("号码\t面值\t类型\t备注\r\n"
                                                   "13700000100\t100\t话费\t张三\r\n"
                                                   "13700000101\t50\t\t\r\n"
                                                   "13700000101\t50\t话费\t又一行\r\n"
                                                   "13800004444\t20\t话费\t会失败\r\n"
                                                   "1380000\t20\t话费\t\r\n"
                                                   "18600000000\t1G\t流量\t联通号码\r\n");
    named<QPushButton>(page, "batchPasteButton")->click();
    QVERIFY(m_shell->waitIdle());
    // QTRY is used because the label may still change after the idle wait.
    QTRY_COMPARE(named<QLabel>(page, "batchCountsLabel")->text(),
                 QStringLiteral("共 6 行：可提交 4 行，无效 1 行，重复待定 1 行"));
    QCOMPARE(page->rows().at(0).price, 98.5);
    QCOMPARE(page->rows().at(1).price, 49.5);
    QCOMPARE(page->rows().at(5).price, 48.5);
    QVERIFY(page->rows().at(2).duplicate);
    QCOMPARE(page->rows().at(4).status, BatchRowStatus::Invalid);
    // The four sendable rows are indices 0, 1, 3 and 5. Since 98.5 + 49.5 + 48.5 = 196.5, the 20
    // row at index 3 supplies the remaining 19.80 of 216.30. The duplicate and the invalid row are
    // left out of the total.
    QVERIFY(named<QLabel>(page, "batchMoneyLabel")
                ->text()
                .contains(QStringLiteral("成本合计 216.30元")));

    // Undecided duplicates stop the confirmation; dropping it (none selected: all) goes on.
    auto* start = named<QPushButton>(page, "batchStartButton");
    // The answer is set before the click because the hook gives it when the box shows. The box
    // text must mention duplicates.
    MessageBoxHook::setNextAnswer(MessageBox::Confirmed);
    start->click();
    QVERIFY(MessageBoxHook::last().text.contains(QStringLiteral("重复")));
    named<QPushButton>(page, "batchDropDuplicatesButton")->click();
    // Dropping with nothing selected removes the one duplicate, taking 6 rows to 5, and the
    // duplicate part leaves the counts label.
    QCOMPARE(page->rows().size(), 5);
    QCOMPARE(named<QLabel>(page, "batchCountsLabel")->text(),
             QStringLiteral("共 5 行：可提交 4 行，无效 1 行"));

    start->click();
    auto* confirm = named<BatchConfirmDialog>(page, "batchConfirmDialog");
    QTRY_VERIFY(confirm->isVisible());
    // The confirmation repeats the summary's figures: 4 orders and 216.30.
    QVERIFY(named<QLabel>(confirm, "batchConfirmFigures")
                ->text()
                .startsWith(QStringLiteral("本批共 4 笔充值订单，合计 216.30元。")));
    auto* password = named<QLineEdit>(confirm, "batchPayPasswordEdit");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->setText(QStringLiteral("pay123456"));
    named<QPushButton>(confirm, "batchConfirmButton")->click();
    // Confirming hides the dialog at once and empties the password field, so the pay password is
    // not left in the widget.
    QVERIFY(!confirm->isVisible());
    QVERIFY(password->text().isEmpty());

    // Every valid row goes once; the one ending in 4444 fails and its credit comes back.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(page->rows().cbegin(), page->rows().cend(),
                                         [](const BatchRow& row) {
                                             return row.status == BatchRowStatus::Invalid ||
                                                    row.status == BatchRowStatus::Succeeded ||
                                                    row.status == BatchRowStatus::Failed;
                                         }),
                             60000);
    // After the duplicate was dropped, index 2 is the 13800004444 row and index 4 is the
    // 18600000000 data row.
    QCOMPARE(page->rows().at(0).status, BatchRowStatus::Succeeded);
    QCOMPARE(page->rows().at(2).status, BatchRowStatus::Failed);
    QVERIFY(!page->rows().at(0).orderNumber.isEmpty());
    const QList<RechargeOrder> orders = ordersOf(QStringLiteral("demo3"));
    // Four new orders means one per sendable row, none for the invalid row and none sent twice.
    QCOMPARE(orders.size(), ordersBefore + 4);
    // The data order names the carrier of the number's range.
    QCOMPARE(page->rows().at(4).status, BatchRowStatus::Succeeded);
    // This check relies on the store listing the data row's order first.
    QCOMPARE(orders.constFirst().target, QStringLiteral("18600000000"));
    QCOMPARE(orders.constFirst().detail1, QStringLiteral("联通"));
    auto* progress = named<QProgressBar>(page, "batchProgress");
    QTRY_COMPARE(progress->value(), progress->maximum());
    QVERIFY(m_shell->waitIdle());
    // The balance is refreshed after the batch, so the test waits for it instead of reading it at
    // once.
    QTRY_VERIFY(m_shell->session().creditBalance < creditBefore);
    // The balance under the table follows the account's figures, whatever changed them.
    AccountState& account = m_shell->account();
    // The account's current generation is passed, so the value is taken as this login's figure.
    // The label formats it with a thousands separator and two decimals: 1234.5 shows as 1,234.50.
    account.setCreditAfterQuery(account.generation(), 1234.5);
    QVERIFY(named<QLabel>(page, "batchMoneyLabel")
                ->text()
                .contains(QStringLiteral("信用点余额 1,234.50元")));

    // Results export with the order numbers; the failed row makes a new batch.
    const QString exported = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("batch-results.xlsx"));
    // The harness's save dialog returns this preset path. The file is removed after the check so
    // later runs start without it.
    m_shell->platform().nextSaveFileName = exported;
    named<QPushButton>(page, "batchExportButton")->click();
    QVERIFY(QFileInfo::exists(exported));
    QFile::remove(exported);
    auto* again = named<QPushButton>(page, "batchFailedButton");
    // The test waits for the button to enable. Pressing it replaces the table with only the failed
    // row, back at Pending.
    QTRY_VERIFY(again->isEnabled());
    again->click();
    QVERIFY(m_shell->waitIdle());
    QCOMPARE(page->rows().size(), 1);
    QCOMPARE(page->rows().at(0).number, QStringLiteral("13800004444"));
    QCOMPARE(page->rows().at(0).status, BatchRowStatus::Pending);
}

void BatchRechargeViewTest::cancelKeepsAcceptedOrders()
{
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo5")));
    BatchRechargeView* page = openPage();
    QString text;
    // Thirty rows of two columns each. The index is added to 20000000 and padded to eight digits,
    // giving numbers 13720000000 to 13720000029 and enough run time to cancel part way through.
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("137%1\t10\n").arg(20000000 + i, 8, 10, QLatin1Char('0'));
    pasteAndSend(page, text);
    if (QTest::currentTestFailed())
        return;
    // The cancel comes only after at least one row went out, so the batch holds both sent and
    // unsent rows.
    QTRY_VERIFY(std::any_of(page->rows().cbegin(), page->rows().cend(), [](const BatchRow& row) {
        return row.status == BatchRowStatus::Processing || row.status == BatchRowStatus::Succeeded;
    }));
    // Yes answers the cancel confirmation box.
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    named<QPushButton>(page, "batchCancelButton")->click();
    QVERIFY(m_shell->waitIdle());
    int sent = 0;
    int cancelled = 0;
    // A row that is neither Cancelled nor Pending counts as sent. A sum of 30 shows that no row is
    // left Pending after the cancel.
    for (const BatchRow& row : page->rows()) {
        if (row.status == BatchRowStatus::Cancelled)
            ++cancelled;
        else if (row.status != BatchRowStatus::Pending)
            ++sent;
    }
    QVERIFY(cancelled > 0);
    QCOMPARE(sent + cancelled, 30);
    // Only the rows sent before the cancel reached the service; none of them was "cancelled".
    QTRY_COMPARE(int(ordersOf(QStringLiteral("demo5")).size()), sent);
    QVERIFY(MessageBoxHook::last().text.contains(QStringLiteral("已受理的订单无法取消")));
}

void BatchRechargeViewTest::unfinishedBatchAtNextSignIn()
{
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo4")));
    BatchRechargeView* page = openPage();
    QString text;
    // Twenty rows, 13930000000 to 13930000019, all sharing the 1393000 prefix that is counted at
    // the end.
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("139%1\t5\n").arg(30000000 + i, 8, 10, QLatin1Char('0'));
    pasteAndSend(page, text);
    if (QTest::currentTestFailed())
        return;
    // The logout must come while a row is Processing, so the journal holds an unfinished batch.
    QTRY_VERIFY(std::any_of(page->rows().cbegin(), page->rows().cend(), [](const BatchRow& row) {
        return row.status == BatchRowStatus::Processing;
    }));
    // The login ends mid-run: the page forgets the batch, the journal keeps it.
    m_shell->account().logOut();
    // The rows are cleared at once on logout, before any idle wait.
    QVERIFY(page->rows().isEmpty());
    QVERIFY(m_shell->waitIdle());

    // At the next login it is offered; "是" shows it with its rows, whatever went out looked
    // for in the records first.
    MessageBoxHook::clear();
    // Records are cleared so last() returns the reopen offer. The Yes answer, set before login,
    // accepts that offer when it shows.
    MessageBoxHook::setNextAnswer(MessageBox::Yes);
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo4")));
    QTRY_VERIFY(page->isVisible());
    QVERIFY(MessageBoxHook::last().text.startsWith(QStringLiteral("上次的批量充值尚未完成")));
    QCOMPARE(page->rows().size(), 20);
    // Submitting and Unconfirmed rows have an unknown fate until they are looked up. The test
    // waits until none remain.
    const auto unsure = [page] {
        return std::any_of(page->rows().cbegin(), page->rows().cend(), [](const BatchRow& row) {
            return row.status == BatchRowStatus::Submitting ||
                   row.status == BatchRowStatus::Unconfirmed;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!unsure(), 30000);
    auto* start = named<QPushButton>(page, "batchStartButton");
    // Whether any row is still Pending depends on how far the run got before logout, so continuing
    // is conditional. When it happens, the start button reads 继续充值 and the confirmation speaks of
    // the remaining rows.
    if (std::any_of(page->rows().cbegin(), page->rows().cend(),
                    [](const BatchRow& row) { return row.status == BatchRowStatus::Pending; })) {
        QTRY_VERIFY(start->isEnabled());
        QCOMPARE(start->text(), QStringLiteral("继续充值"));
        start->click();
        auto* confirm = named<BatchConfirmDialog>(page, "batchConfirmDialog");
        QTRY_VERIFY(confirm->isVisible());
        QVERIFY(named<QLabel>(confirm, "batchConfirmFigures")
                    ->text()
                    .startsWith(QStringLiteral("继续提交本批剩余的")));
        named<QLineEdit>(confirm, "batchPayPasswordEdit")->setText(QStringLiteral("pay123456"));
        named<QPushButton>(confirm, "batchConfirmButton")->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(page->rows().cbegin(), page->rows().cend(),
                                          [](const BatchRow& row) {
                                              return row.status == BatchRowStatus::Pending ||
                                                     row.status == BatchRowStatus::Submitting ||
                                                     row.status == BatchRowStatus::Unconfirmed;
                                          }),
                             30000);
    // Exactly one order per row at the service, across the logout.
    const QList<RechargeOrder> orders = ordersOf(QStringLiteral("demo4"));
    // Counting by the 1393000 prefix picks out this batch's orders. Exactly 20 means no row was
    // sent twice and none was lost across the logout and reopen.
    int batchOrders = 0;
    for (const RechargeOrder& order : orders)
        batchOrders += order.target.startsWith(QStringLiteral("1393000")) ? 1 : 0;
    QCOMPARE(batchOrders, 20);
}

QTEST_MAIN(BatchRechargeViewTest)
#include "tst_batch_recharge_view.moc"
