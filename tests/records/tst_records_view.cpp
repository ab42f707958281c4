// The records view against a loopback server answering chaxun.php from a table: the kind
// and preset states, the local checks, the request fields, the reply forms and the export.

#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "LoopbackHttpFixture.h"

#include "protocol/GbkText.h"
#include "records/RecordsGrid.h"
#include "records/RecordsView.h"
#include "session/core/AccountState.h"
#include "ui/KitButton.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// The field separator of request bodies and reply lines alike.
const QString Sep = QStringLiteral("#<>#");
// A fixed day, installed as the shell's clock in init. Date limits and default file names
// therefore give the same results whatever the real date.
const QDate Today(2026, 12, 13);

// Builds a 13-field recharge line. The submitted time fills both field 9 and field 10 (the "提交时间"
// and "反馈时间" columns); the face value is always "50".
QString recharge(const QString& id, const QString& number, const QString& price,
                 const QString& submitted)
{
    return QStringList{id,    "手机充值", number,    "移动",    "", "", "50",
                       price, "成功",     submitted, submitted, "", ""}
        .join(Sep);
}

// GBK-encodes the reply and serves it for every later chaxun.php request, until it is set again.
void answer(LoopbackHttpFixture& server, const QString& reply)
{
    CannedResponse response;
    response.body = GbkText::encode(reply);
    server.setResponse("/chaxun.php", response);
}

// Decodes the body of the most recent request. The result includes the leading tag and the
// trailing digest around the seven query fields.
QStringList sentFields(const LoopbackHttpFixture& server)
{
    return GbkText::decode(server.requests().constLast().body).split(Sep);
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row. Every case therefore
// gets a new server, a new shell and a local login, with message boxes recorded and not shown.
class TestRecordsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void kindAndPresetStates_data();
    void kindAndPresetStates();
    void queryButtonAtTheRightEnd();
    void localChecks_data();
    void localChecks();
    void replyForms_data();
    void replyForms();
    void orderNumberLayout();
    void sortAndExport();
    void exportDialogGoesWithTheAccount_data();
    void exportDialogGoesWithTheAccount();
    void receipt_data();
    void receipt();
    void signInAndOut();

private:
    RecordsView* view() { return m_shell->window().view<RecordsView>(); }
    // Waits for the view's query coroutine, so checks after it see the finished grid and any box
    // shown.
    void query() { QCoro::waitFor(view()->query()); }

    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
};

void TestRecordsView::init()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    // Set before logInLocally, so the view starts with Today in its date pickers.
    m_shell->platform().clock = QDateTime(Today, QTime(10, 0));
    m_shell->logInLocally();
    MessageBoxHook::enable(true);
    MessageBoxHook::clear();
}

void TestRecordsView::cleanup()
{
    // The shell goes first, while the server it was pointed at still exists.
    m_shell.reset();
    m_server.reset();
}

void TestRecordsView::kindAndPresetStates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("orderNumber");
    QTest::addColumn<bool>("presetList");
    QTest::addColumn<bool>("pickers");
    // The counts include a hidden first column of width 0. Recharge has 9 columns, sign-in 8 and
    // queries 10.
    QTest::addColumn<int>("columns"); // with the empty first column
    QTest::newRow("recharge today") << "缴费充值记录"
                                    << "今天" << false << true << false << 9;
    QTest::newRow("sign-in custom") << "签到收入记录"
                                    << "自定义日期" << false << true << true << 8;
    QTest::newRow("queries week") << "综合查询记录"
                                  << "最近一周" << false << true << false << 10;
    QTest::newRow("order number") << "指定订单号"
                                  << "自定义日期" << true << false << false << 9;
}

void TestRecordsView::kindAndPresetStates()
{
    QFETCH(QString, kind);
    QFETCH(QString, preset);
    QFETCH(bool, orderNumber);
    QFETCH(bool, presetList);
    QFETCH(bool, pickers);
    QFETCH(int, columns);
    RecordsView* v = view();
    // At start: the first kind and preset, its layout, the pickers and order number disabled.
    QCOMPARE(named<QComboBox>(v, "recordKind")->currentText(), QStringLiteral("缴费充值记录"));
    QCOMPARE(named<QComboBox>(v, "recordPreset")->currentText(), QStringLiteral("今天"));
    QVERIFY(!named<QLineEdit>(v, "orderNumber")->isEnabled());
    QVERIFY(!named<QDateEdit>(v, "startDate")->isEnabled());
    QCOMPARE(named<QDateEdit>(v, "startDate")->date(), Today);
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->columnWidth(0), 0);

    // The preset is chosen before the kind. In the order-number row, this leaves "自定义日期" selected
    // while the kind disables the preset list and the pickers.
    named<QComboBox>(v, "recordPreset")->setCurrentText(preset);
    named<QComboBox>(v, "recordKind")->setCurrentText(kind);
    QCOMPARE(named<QLineEdit>(v, "orderNumber")->isEnabled(), orderNumber);
    QCOMPARE(named<QComboBox>(v, "recordPreset")->isEnabled(), presetList);
    QCOMPARE(named<QDateEdit>(v, "startDate")->isEnabled(), pickers);
    QCOMPARE(named<QDateEdit>(v, "endDate")->isEnabled(), pickers);
    // The order number keeps the layout it had.
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->columnCount(), columns);
    // Frames: white when the field is open, grey (236,236,236) when it is not.
    for (QWidget* field : {static_cast<QWidget*>(named<QLineEdit>(v, "orderNumber")),
                           static_cast<QWidget*>(named<QDateEdit>(v, "startDate")),
                           static_cast<QWidget*>(named<QDateEdit>(v, "endDate"))}) {
        // Samples the leftmost pixel at mid-height, where the field's frame is drawn.
        const QImage shown = field->grab().toImage();
        const QColor frame = shown.pixelColor(0, shown.height() / 2);
        QCOMPARE(frame, field->isEnabled() ? QColor(Qt::white) : QColor(236, 236, 236));
    }
}

void TestRecordsView::queryButtonAtTheRightEnd()
{
    RecordsView* v = view();
    const QRect query = named<KitButton>(v, "queryButton")->geometry();
    QCOMPARE(query.size(), QSize(80, 44));
    // The gap from the button's right edge to the view's last pixel column must be at most 10.
    QVERIFY2(v->width() - 1 - query.right() <= 10, qPrintable(QString::number(query.right())));
    // Every other control of the bar lies wholly left of it, the exports included.
    const QWidget* bar = named<KitButton>(v, "queryButton")->parentWidget();
    // Only the bar's direct children are checked, so the parts inside a date edit or combo box are
    // not counted.
    for (const QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != named<KitButton>(v, "queryButton"))
            QVERIFY2(child->geometry().right() < query.left(), qPrintable(child->objectName()));
    }
    QVERIFY(!named<KitButton>(v, "exportButton")
                 ->geometry()
                 .intersects(named<QDateEdit>(v, "endDate")->geometry()));
}

void TestRecordsView::localChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("orderNumber");
    // The 32/33-day limit is the same as the service's. An end after Today is refused, and a start
    // after the end is not. An order number must have exactly 16 characters. The last row shows
    // the dates are still checked for an order-number query when "自定义日期" was chosen first.
    QTest::addColumn<QString>("refusal"); // empty: sent
    QTest::newRow("32 days") << "签到收入记录"
                             << "自定义日期" << Today.addDays(-32) << Today << ""
                             << "";
    QTest::newRow("33 days") << "签到收入记录"
                             << "自定义日期" << Today.addDays(-33) << Today << ""
                             << "查询的日期间隔不能超过一个月";
    QTest::newRow("end tomorrow") << "签到收入记录"
                                  << "自定义日期" << Today << Today.addDays(1) << ""
                                  << "结束日期不能大于今日";
    QTest::newRow("start after end") << "签到收入记录"
                                     << "自定义日期" << Today << Today.addDays(-3) << ""
                                     << "";
    QTest::newRow("order 15") << "指定订单号"
                              << "今天" << Today << Today << "202612130000001"
                              << "请输入正确的订单号";
    QTest::newRow("order 16") << "指定订单号"
                              << "今天" << Today << Today << "2026121300000001"
                              << "";
    QTest::newRow("order 17") << "指定订单号"
                              << "今天" << Today << Today << "20261213000000012"
                              << "请输入正确的订单号";
    QTest::newRow("order with custom dates checked")
        << "指定订单号"
        << "自定义日期" << Today << Today.addDays(1) << "2026121300000001"
        << "结束日期不能大于今日";
}

void TestRecordsView::localChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, preset);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, orderNumber);
    QFETCH(QString, refusal);
    answer(*m_server, "没有找到记录");
    RecordsView* v = view();
    named<QComboBox>(v, "recordPreset")->setCurrentText(preset);
    named<QComboBox>(v, "recordKind")->setCurrentText(kind);
    named<QDateEdit>(v, "startDate")->setDate(start);
    named<QDateEdit>(v, "endDate")->setDate(end);
    named<QLineEdit>(v, "orderNumber")->setText(orderNumber);
    query();
    if (!refusal.isEmpty()) {
        // A refusal sends nothing and shows a system warning box titled "提示".
        QCOMPARE(m_server->requestCount(), 0);
        QCOMPARE(MessageBoxHook::last().text, refusal);
        QCOMPARE(MessageBoxHook::last().title, QStringLiteral("提示"));
        QVERIFY(MessageBoxHook::last().system);
        QCOMPARE(MessageBoxHook::last().icon, int(SystemMessageBox::IconWarning));
        return;
    }
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(m_server->requests().constFirst().target(), QByteArray("/chaxun.php"));
    const QStringList fields = sentFields(*m_server);
    // Tag, seven fields, digest.
    QCOMPARE(fields.size(), 9);
    // Dates are sent as whole days, and the order number goes as typed, even when empty.
    QCOMPARE(fields.mid(1, 7),
             (QStringList{"demo2", m_shell->session().loginPassword, kind, preset,
                          start.toString("yyyy-MM-dd") + " 00:00:00",
                          end.toString("yyyy-MM-dd") + " 23:59:59", orderNumber}));
    // The button is enabled again once the query has finished.
    QVERIFY(named<KitButton>(v, "queryButton")->isEnabled());
}

void TestRecordsView::replyForms_data()
{
    QTest::addColumn<QString>("reply");
    // Row count −1 means the reply must not touch the two rows placed beforehand.
    QTest::addColumn<int>("rows"); // -1: the two old rows stay
    QTest::addColumn<QString>("message");
    const QString line = recharge("2026121300000009", "13900000009", "9.90", "2026-12-13 09:00:00");
    QTest::newRow("records") << "缴费充值记录#<>#1\r\n" + line + "\r\n查找完成" << 1 << "";
    QTest::newRow("header and trailer") << "缴费充值记录#<>#0\r\n查找完成" << 0 << "";
    // The header line's text is not read. A line whose type is "转账" is dropped, so one row
    // remains.
    QTest::newRow("unknown type skipped")
        << "h\r\n" + line + "\r\nx#<>#转账#<>#1\r\n查找完成" << 1 << "";
    // The service's "没有找到记录" is shown as "没有找到相关记录", not word for word.
    QTest::newRow("no records") << "没有找到记录" << -1 << "没有找到相关记录";
    QTest::newRow("message") << "账户或登录密码有误" << -1 << "账户或登录密码有误";
    QTest::newRow("empty") << "" << -1 << ServiceNotices::networkFailureText();
}

void TestRecordsView::replyForms()
{
    QFETCH(QString, reply);
    QFETCH(int, rows);
    QFETCH(QString, message);
    RecordsView* v = view();
    // Filled beforehand so each row shows whether a reply replaces the grid or leaves it.
    named<RecordsGrid>(v, "recordsGrid")->setRows({{"a"}, {"b"}});
    answer(*m_server, reply);
    query();
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->rowCount(), rows < 0 ? 2 : rows);
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::last().text, message);
        // The empty reply uses the program's own box; the others the system box.
        QCOMPARE(MessageBoxHook::last().system, !reply.isEmpty());
    }
    // Column 3 is the number, after the hidden column, the order number and the type.
    if (rows == 1)
        QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->index(0, 3).data().toString(),
                 QStringLiteral("13900000009"));
}

void TestRecordsView::orderNumberLayout()
{
    RecordsView* v = view();
    named<QComboBox>(v, "recordKind")->setCurrentText("指定订单号");
    named<QLineEdit>(v, "orderNumber")->setText("2026120670000003");
    // The header line "银行卡效验" picks the 10-column query layout even though the kind is order
    // number. Field 5 "6217" lands in column 5 ("查询信息3"), and the last field "不一致" in column 9.
    answer(*m_server, "银行卡效验\r\n" +
                          QStringList{"2026120670000003", "银行卡效验", "孙丽", "", "4403", "6217",
                                      "", "2.50", "成功", "2026-12-06 17:51:03", "", "", "不一致"}
                              .join(Sep) +
                          "\r\n查找完成");
    query();
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->columnCount(), 10);
    QCOMPARE(
        named<RecordsGrid>(v, "recordsGrid")->model()->headerData(5, Qt::Horizontal).toString(),
        QStringLiteral("查询信息3"));
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->index(0, 5).data().toString(),
             QStringLiteral("6217"));
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->index(0, 9).data().toString(),
             QStringLiteral("不一致"));
}

void TestRecordsView::sortAndExport()
{
    RecordsView* v = view();
    // The third number holds a comma and quotes to test CSV quoting.
    answer(*m_server,
           "h\r\n" + recharge("2026121300000002", "13900000002", "98.50", "2026-12-02 08:00:00") +
               "\r\n" + recharge("2026121300000010", "13900000010", "9.90", "2026-12-10 08:00:00") +
               "\r\n" + recharge("2026121300000003", "139,\"3\"", "100.00", "2026-12-03 08:00:00") +
               "\r\n查找完成");
    query();
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->rowCount(), 3);
    // 支出 (column 5): numbers as numbers, so 9.90 < 98.50 < 100.00.
    QHeaderView* header = named<RecordsGrid>(v, "recordsGrid")->horizontalHeader();
    // Sorted as text, "100.00" would come before "9.90". Ascending numeric order puts 9.90 first
    // and 100.00 last.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(5) + 10, header->height() / 2));
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->index(0, 5).data().toString(),
             QStringLiteral("9.90"));
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->index(2, 5).data().toString(),
             QStringLiteral("100.00"));
    // The time column sorts as text, which for this format is also date order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(7) + 10, header->height() / 2));
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->index(0, 7).data().toString(),
             QStringLiteral("2026-12-02 08:00:00"));

    // The workbook is the default; the plain-text choice is taken by its suffix.
    QTemporaryDir dir;
    // Given without a suffix, the name gets ".xlsx", the default filter.
    m_shell->platform().nextSaveFileName = dir.filePath("records");
    v->exportRows();
    QVERIFY(QFile::exists(dir.filePath("records.xlsx")));
    QCOMPARE(m_shell->platform().fileDialogCalls.last(),
             QStringLiteral("导出记录|Excel 工作簿 (*.xlsx);;CSV 文本 (*.csv)"));
    // It says where the file went, and the next dialog starts in that folder.
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("已导出3条记录，文件保存在：\n%1")
                 .arg(QDir::toNativeSeparators(dir.filePath("records.xlsx"))));
    // The second dialog starts in the folder just used, with a default name of kind, date and time
    // taken from the 10:00 clock.
    m_shell->platform().nextSaveFileName = dir.filePath("records.csv");
    v->exportRows();
    QCOMPARE(m_shell->platform().fileDialogStarts.last(),
             QDir(dir.path()).filePath(QStringLiteral("缴费充值记录_20261213_100000.xlsx")));
    QFile file(dir.filePath("records.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A UTF-8 byte order mark, then eight headers without the hidden column, with CRLF line ends.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF订单号,类型,号码,面额,支出,状态,提交时间,反馈时间\r\n"));
    // The field with a comma is quoted and its quotes doubled, so 139,"3" becomes "139,""3""".
    QVERIFY(bytes.contains("\"139,\"\"3\"\"\""));
    // One header line plus three rows give four line ends.
    QCOMPARE(bytes.count("\r\n"), 4);
    // Cancelled: nothing written.
    m_shell->platform().nextSaveFileName.clear();
    MessageBoxHook::clear();
    v->exportRows();
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void TestRecordsView::exportDialogGoesWithTheAccount_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("forced");
    QTest::newRow("export, forced re-login") << false << true;
    QTest::newRow("export, logout") << false << false;
    QTest::newRow("receipt, forced re-login") << true << true;
}

// The hook runs while the save dialog is up. It opens a real QFileDialog under the same owner and
// ends the session, by forced re-login at the current generation or by logout. The dialog must
// then be hidden and rejected, with no file and no box.
void TestRecordsView::exportDialogGoesWithTheAccount()
{
    QFETCH(bool, receipt);
    QFETCH(bool, forced);
    RecordsView* v = view();
    answer(*m_server,
           "h\r\n" + recharge("2026121300000002", "13900000002", "98.50", "2026-12-02 08:00:00") +
               "\r\n查找完成");
    query();
    named<RecordsGrid>(v, "recordsGrid")->selectRow(0);
    QTemporaryDir dir;
    m_shell->platform().nextSaveFileName = dir.filePath(receipt ? "receipt.pdf" : "records.xlsx");
    // While the dialog is open the account is logged out: the dialog closes, and the path
    // chosen meanwhile writes nothing (not a file of headers for "已导出0条记录").
    QPointer<QFileDialog> open;
    m_shell->platform().whileFileDialogOpen = [&](QWidget* owner) {
        open = new QFileDialog(owner);
        open->show();
        AccountState& account = m_shell->account();
        if (forced)
            account.forceRelogin(account.generation());
        else
            account.logOut();
    };
    MessageBoxHook::clear();
    if (receipt)
        v->exportReceipt();
    else
        v->exportRows();
    // QPointer would be null if the dialog had been deleted. The test deletes it itself once the
    // checks are done.
    QVERIFY(open);
    QVERIFY(!open->isVisible());
    QCOMPARE(open->result(), int(QDialog::Rejected));
    delete open;
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void TestRecordsView::receipt_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu") << true;
    QTest::newRow("button") << false;
}

void TestRecordsView::receipt()
{
    QFETCH(bool, fromMenu);
    RecordsView* v = view();
    answer(*m_server,
           "h\r\n" + recharge("2026121300000002", "13900000002", "98.50", "2026-12-02 08:00:00") +
               "\r\n" + recharge("2026121300000010", "13900000010", "9.90", "2026-12-10 08:00:00") +
               "\r\n查找完成");
    query();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    m_shell->platform().nextSaveFileName = path;

    // Nothing chosen: the button asks for a record first.
    v->exportReceipt();
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("请先在列表中选择一条记录"));
    QVERIFY(!QFile::exists(path));

    // Row 1 is the second record, 2026121300000010, which names the default file.
    const QRect second =
        named<RecordsGrid>(v, "recordsGrid")
            ->visualRect(named<RecordsGrid>(v, "recordsGrid")->model()->index(1, 1));
    if (fromMenu) {
        QMenu* menu = v->showRecordMenu(second.center());
        QVERIFY(menu);
        // The menu may be shown after showRecordMenu returns, so the test waits for it.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("导出回单"));
        menu->actions().first()->trigger();
        menu->close();
    } else {
        named<RecordsGrid>(v, "recordsGrid")->selectRow(1);
        QTest::mouseClick(named<KitButton>(v, "receiptButton"), Qt::LeftButton);
    }
    QCOMPARE(m_shell->platform().fileDialogCalls.last(),
             QStringLiteral("导出回单|PDF 文件 (*.pdf)"));
    // The dialog starts at "回单_" followed by the selected order number.
    QVERIFY(m_shell->platform().fileDialogStarts.last().endsWith(
        QStringLiteral("/回单_2026121300000010.pdf")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The written file must be a PDF, checked by its "%PDF-" header.
    QVERIFY(file.readAll().startsWith("%PDF-"));
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("回单已导出，文件保存在：\n%1").arg(QDir::toNativeSeparators(path)));
}

void TestRecordsView::signInAndOut()
{
    RecordsView* v = view();
    QVERIFY(named<KitButton>(v, "queryButton")->isEnabled());
    named<RecordsGrid>(v, "recordsGrid")->setRows({{"a"}});
    // Logging out disables querying and receipts and empties the grid. A new local login enables
    // the query button again.
    m_shell->account().logOut();
    QVERIFY(!named<KitButton>(v, "queryButton")->isEnabled());
    QVERIFY(!named<KitButton>(v, "receiptButton")->isEnabled());
    QCOMPARE(named<RecordsGrid>(v, "recordsGrid")->model()->rowCount(), 0);
    m_shell->logInLocally();
    QVERIFY(named<KitButton>(v, "queryButton")->isEnabled());
}

QTEST_MAIN(TestRecordsView)
#include "tst_records_view.moc"
