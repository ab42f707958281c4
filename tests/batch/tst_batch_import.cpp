// Rows of a batch recharge from files and pasted text, and the checks they then pass: a table
// of sources (.xlsx with numeric phone cells and shared or inline strings, GBK and UTF-8 .csv,
// pasted tab-separated text, header rows, bad rows, duplicates) against the rows expected.
#include "batch/core/BatchChecks.h"
#include "batch/core/BatchImport.h"
#include "batch/core/BatchPrices.h"
#include "batch/core/BatchStatusText.h"
#include "batch/core/BatchSummary.h"
#include "batch/core/DelimitedText.h"
#include "batch/core/XlsxSheetReader.h"
#include "protocol/GbkText.h"
#include "recharge/core/PriceLookupExchange.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

#include <variant>

namespace {

// A cell of a fixture workbook: a text cell or a number cell.
using Cell = std::variant<QString, double>;
using Sheet = QList<QList<Cell>>;

// constantMemory writes its strings inline (<is>) instead of in the shared-strings part.
bool writeWorkbook(const QString& path, const Sheet& sheet, bool constantMemory)
{
    // The options struct is zero-initialised; only constant_memory is set, which switches the
    // workbook between inline and shared strings.
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!book)
        return false;
    // workbook_new_opt returns null when the file cannot be created, which makes the fixture fail.
    lxw_worksheet* ws = workbook_add_worksheet(book, "批量");
    for (int r = 0; r < sheet.size(); ++r) {
        for (int c = 0; c < sheet.at(r).size(); ++c) {
            const Cell& cell = sheet.at(r).at(c);
            if (const auto* text = std::get_if<QString>(&cell)) {
                // An empty text cell is not written at all, so the sheet holds a truly blank cell,
                // like the missing note in the first fixture.
                if (!text->isEmpty())
                    worksheet_write_string(ws, r, c, text->toUtf8().constData(), nullptr);
            } else {
                // Numbers go in as numeric cells, so the reader has to turn values such as
                // 13700000100.0 back into whole digits.
                worksheet_write_number(ws, r, c, std::get<double>(cell), nullptr);
            }
        }
    }
    // Nothing reaches the file until workbook_close, so its result is the fixture's real outcome.
    return workbook_close(book) == LXW_NO_ERROR;
}

// A row becomes "line|kind|number|faceValue|note|state", for example
// "2|话费充值|13700000100|100|张三|ok". An invalid row shows its reason even if it is also a duplicate.
QString describe(const BatchRow& row)
{
    QString state;
    if (row.status == BatchRowStatus::Invalid)
        state = QStringLiteral("invalid:") + row.invalidReason;
    else
        state = row.duplicate ? QStringLiteral("dup") : QStringLiteral("ok");
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(row.line)
        .arg(row.kind, row.number, row.faceValue, row.note, state);
}

} // namespace

// Registering Sheet as a metatype lets a whole sheet travel in the QVariant column of the data
// table.
Q_DECLARE_METATYPE(Sheet)

class BatchImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sources_data();
    void sources();
    void fileErrors_data();
    void fileErrors();
    void numberCells_data();
    void numberCells();
    void duplicatesKeepTheirFirst();
    void ordersOfRows();
    void pricesOncePerKey();
    void statusLines_data();
    void statusLines();

private:
    // Each fixture file is written into this directory, which is removed when the test object
    // goes.
    QTemporaryDir m_dir;
};

void BatchImportTest::sources_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");     // the file's bytes (text sources)
    QTest::addColumn<QVariant>("workbook");    // or the sheet of an .xlsx fixture
    QTest::addColumn<QStringList>("expected"); // describe() of each row, after the checks
    // An invalid QVariant marks a text source; sources() writes the bytes as they are when
    // workbook.isValid() is false.
    const QVariant none;
    const auto sheet = [](const Sheet& s) { return QVariant::fromValue(s); };

    // Phone numbers stored as numbers show as 1.37E+10 in a spreadsheet; they come back whole.
    QTest::newRow("xlsx numeric phones, shared strings")
        << "numbers.xlsx" << QByteArray()
        << sheet({{QStringLiteral("手机号"), QStringLiteral("金额"), QStringLiteral("备注")},
                  {13700000100.0, 100.0, QStringLiteral("张三")},
                  {13900000001.0, 50.0, QString()}})
        << QStringList{"2|话费充值|13700000100|100|张三|ok", "3|话费充值|13900000001|50||ok"};
    // The " inline" suffix is stripped before the file is written and selects inline strings. The
    // header reorders the columns. "1G" is expected as 1 and "500M" as 500, and a 10-digit number
    // is invalid.
    QTest::newRow("xlsx inline strings, columns reordered by the header")
        << "inline.xlsx inline" << QByteArray()
        << sheet({{QStringLiteral("类型"), QStringLiteral("面值"), QStringLiteral("号码")},
                  {QStringLiteral("流量"), QStringLiteral("1G"), 13800000000.0},
                  {QStringLiteral("流量"), QStringLiteral("500M"), QStringLiteral("18600000000")},
                  {QStringLiteral("话费"), 30.0, QStringLiteral("1860000000")}})
        << QStringList{"2|流量充值|13800000000|1||ok", "3|流量充值|18600000000|500||ok",
                       "4|话费充值|1860000000|30||invalid:号码有误：应为以1开头的11位手机号码"};
    QTest::newRow("xlsx without header, empty row skipped, line kept")
        << "plain.xlsx" << QByteArray()
        << sheet({{13700000100.0, QStringLiteral("100元")}, {}, {13700000101.0, 20.0}})
        << QStringList{"1|话费充值|13700000100|100||ok", "3|话费充值|13700000101|20||ok"};

    // A spreadsheet on a Chinese system saves .csv as GBK.
    QTest::newRow("csv GBK with header")
        << "gbk.csv"
        << GbkText::encode(QStringLiteral("号码,面值,类型,备注\r\n13700000100,100,话费,"
                                          "销售部\r\n13700000101,200,,\"王五, 李四\"\r\n"))
        << none
        << QStringList{"2|话费充值|13700000100|100|销售部|ok",
                       "3|话费充值|13700000101|200|王五, 李四|ok"};
    // The same number and face value twice: the second row is flagged as a duplicate, not as
    // invalid.
    QTest::newRow("csv UTF-8 with BOM")
        << "bom.csv"
        << (QByteArray("\xEF\xBB\xBF") +
            QStringLiteral("手机号,金额\n13700000100,10\n13700000100,10\n").toUtf8())
        << none << QStringList{"2|话费充值|13700000100|10||ok", "3|话费充值|13700000100|10||dup"};
    // Without a header, the columns are taken in the order number, face value, kind, note.
    QTest::newRow("csv UTF-8 without BOM, no header")
        << "plain.csv" << QStringLiteral("13700000100,5,话费充值,测试\n").toUtf8() << none
        << QStringList{"1|话费充值|13700000100|5|测试|ok"};

    // What a spreadsheet puts on the clipboard: cells by tabs, lines by CR LF.
    QTest::newRow("pasted TSV with header")
        << ""
        << QStringLiteral("号码\t面值\t类型\r\n13700000100\t100\t话费\r\n"
                          "15000000000\t2G\t流量\r\n")
               .toUtf8()
        << none << QStringList{"2|话费充值|13700000100|100||ok", "3|流量充值|15000000000|2048||ok"};
    // Each row fails for a different reason, and the line numbers show which input line failed.
    // The reasons also list the face values that can be chosen for each kind.
    QTest::newRow("pasted TSV, bad rows with reasons")
        << ""
        << QStringLiteral("13700000100\t150\n"
                          "\t100\n"
                          "13700000100\t\n"
                          "1370000010a\t100\n"
                          "9000000000000000\t100\t加油卡\n"
                          "12000000000\t100\t流量\n"
                          "13700000100\t100\t游戏\n"
                          "13700000100\t1.5G\t流量\n")
               .toUtf8()
        << none
        // The long reasons are split over string pieces on purpose.
        // NOLINTBEGIN(bugprone-suspicious-missing-comma)
        << QStringList{
               "1|话费充值|13700000100|150||invalid:面值“150”不可充值，可选：1元、2元、3元、5元、"
               "10元、20元、30元、50元、100元、200元、300元、500元",
               "2|话费充值||100||invalid:缺少号码",
               "3|话费充值|13700000100|||invalid:缺少面值",
               "4|话费充值|1370000010a|100||invalid:号码有误：应为以1开头的11位手机号码",
               "5|油卡充值|9000000000000000|100||invalid:"
               "批量充值不支持加油卡：订单还需持卡人手机号，"
               "请在“加油卡充值”逐笔充值",
               "6|流量充值|12000000000|100||invalid:号码有误：应为以1开头的11位手机号码",
               "7|游戏|13700000100|100||invalid:无法识别的类型“游戏”：可填 话费 或 流量",
               "8|流量充值|13700000100|1.5G||invalid:面值“1.5G”不可充值，可选：10M、20M、30M、50M、"
               "100M、200M、500M、1G、2G"};
    // NOLINTEND(bugprone-suspicious-missing-comma)
    QTest::newRow("data from a range no carrier was given")
        << "" << QByteArray("14000000000\t100\t\xe6\xb5\x81\xe9\x87\x8f\n") << none
        << QStringList{"1|流量充值|14000000000|100||invalid:无法从号段判断运营商，流量无法充值"};
}

void BatchImportTest::sources()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, workbook);
    QFETCH(QStringList, expected);

    BatchImportResult result;
    // An empty file name means pasted text, which goes through fromText instead of a file.
    if (fileName.isEmpty()) {
        result = BatchImport::fromText(QString::fromUtf8(bytes));
    } else {
        const bool inlineStrings = fileName.endsWith(QLatin1String(" inline"));
        // section() keeps only the part before the space, so "inline.xlsx inline" is written as
        // inline.xlsx.
        const QString path = m_dir.filePath(fileName.section(QLatin1Char(' '), 0, 0));
        if (workbook.isValid()) {
            QVERIFY(writeWorkbook(path, workbook.value<Sheet>(), inlineStrings));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        result = BatchImport::fromFile(path);
    }
    // No source may report an error. The checks run before describing, since they set the status,
    // reasons and duplicate flags.
    QCOMPARE(result.error, QString());
    BatchChecks::check(result.rows);
    QStringList got;
    for (const BatchRow& row : std::as_const(result.rows))
        got.append(describe(row));
    QCOMPARE(got, expected);
}

void BatchImportTest::fileErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // The bytes open like a zip archive but are no workbook, which must give the workbook error. A
    // .xls file is refused by its extension whatever it holds.
    QTest::newRow("not a workbook") << "broken.xlsx" << QByteArray("PK\x03\x04 not really")
                                    << QStringLiteral("无法打开该文件，它不是有效的 .xlsx 工作簿");
    QTest::newRow("another kind of file")
        << "list.xls" << QByteArray("x") << QStringLiteral("只能导入 .xlsx 或 .csv 文件");
}

void BatchImportTest::fileErrors()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const BatchImportResult result = BatchImport::fromFile(path);
    QCOMPARE(result.error, error);
    QVERIFY(result.rows.isEmpty());
    // A missing file must give some error; its wording is not fixed here.
    QVERIFY(!BatchImport::fromFile(m_dir.filePath(QStringLiteral("missing.csv"))).error.isEmpty());
}

void BatchImportTest::numberCells_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    // Stored number text is turned into plain digits: an exponent form is expanded, a whole
    // decimal loses its ".0", a fraction is kept, and a non-number passes through.
    QTest::newRow("whole") << "13700000100"
                           << "13700000100";
    QTest::newRow("exponent") << "1.37000001E10"
                              << "13700000100";
    QTest::newRow("whole as decimal") << "100.0"
                                      << "100";
    QTest::newRow("fraction") << "98.5"
                              << "98.5";
    QTest::newRow("not a number") << "abc"
                                  << "abc";
}

void BatchImportTest::numberCells()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QCOMPARE(XlsxSheetReader::numberText(stored), text);
}

void BatchImportTest::duplicatesKeepTheirFirst()
{
    // A duplicate the user dropped leaves the first row as it was; checking again flags none.
    BatchImportResult result = BatchImport::fromText(
        QStringLiteral("13700000100\t100\n13700000100\t100元\n13700000100\t100\t流量\n"));
    BatchChecks::check(result.rows);
    QCOMPARE(result.rows.at(0).duplicate, false);
    QCOMPARE(result.rows.at(1).duplicate, true);
    QCOMPARE(result.rows.at(2).duplicate, false); // another kind
    result.rows.removeAt(1);
    // The duplicate flags are worked out again on each check, so once the copy is removed the
    // remaining rows are clear.
    BatchChecks::check(result.rows);
    QCOMPARE(result.rows.at(0).duplicate, false);
    QCOMPARE(result.rows.at(1).duplicate, false);
}

void BatchImportTest::ordersOfRows()
{
    BatchImportResult result =
        BatchImport::fromText(QStringLiteral("13700000100\t100\n18600000000\t1G\t流量\n"));
    BatchChecks::check(result.rows);
    // The price is set by hand after the checks to see how it carries into the order.
    result.rows[0].price = 98.5;
    const PendingOrder credit = BatchChecks::orderOf(result.rows.at(0));
    QCOMPARE(credit.kind, QStringLiteral("话费充值"));
    QCOMPARE(credit.target, QStringLiteral("13700000100"));
    QCOMPARE(credit.denomination, QStringLiteral("100"));
    QCOMPARE(credit.priceText(), QStringLiteral("98.5"));
    QVERIFY(credit.detail1.isEmpty());
    const PendingOrder data = BatchChecks::orderOf(result.rows.at(1));
    QCOMPARE(data.kind, QStringLiteral("流量充值"));
    // A 1G data row becomes denomination "1", and the carrier, 联通 here, goes into detail1; the
    // credit row leaves detail1 empty.
    QCOMPARE(data.denomination, QStringLiteral("1"));
    QCOMPARE(data.detail1, QStringLiteral("联通"));
    QCOMPARE(BatchChecks::priceLookupKind(result.rows.at(1)), QStringLiteral("流量"));
}

void BatchImportTest::pricesOncePerKey()
{
    using Kind = PriceLookupOutcome::Kind;
    BatchImportResult result = BatchImport::fromText(
        QStringLiteral("13700000100\t100\n13700000101\t100\n13700000102\t300\n"
                       "13700000103\t100M\t流量\n18600000000\t100M\t流量\n"
                       "13700000104\t50\n13700000103\t100M\t流量\n"));
    BatchChecks::check(result.rows);
    BatchPrices prices;
    // One lookup per kind, face value and (for data) carrier: 100元, 300元, 100M 移动,
    // 100M 联通, 50元.
    const QList<BatchRow> asked = prices.toLookUp(result.rows);
    QCOMPARE(asked.size(), 5);
    // A data lookup sends the carrier in place of the number; a credit lookup sends the number
    // itself.
    QCOMPARE(BatchPrices::requestFields(QStringLiteral("u"), QStringLiteral("p"), asked.at(2)),
             (QStringList{"u", "p", "流量", "移动", "100"}));
    QCOMPARE(BatchPrices::requestFields(QStringLiteral("u"), QStringLiteral("p"), asked.at(0)),
             (QStringList{"u", "p", "话费", "13700000100", "100"}));
    const auto outcome = [](Kind kind, const QString& price, const QString& code = {}) {
        PriceLookupOutcome o;
        o.kind = kind;
        o.price = price;
        o.errorCode = code;
        return o;
    };
    prices.store(asked.at(0), outcome(Kind::Priced, QStringLiteral("98.5")));
    prices.store(asked.at(1), outcome(Kind::Error, {}, QStringLiteral("10111")));
    prices.store(asked.at(2), outcome(Kind::Priced, QStringLiteral("9.7")));
    prices.store(asked.at(3), outcome(Kind::NoFaceValue, {}));
    // The five outcomes go in lookup order: 100元 priced, 300元 an error with code 10111, 100M 移动
    // priced, 100M 联通 no face value, and 50元 lost to a network failure.
    prices.store(asked.at(4), outcome(Kind::NetworkFailure, {}));
    prices.apply(result.rows);
    // The lost answer is asked again; nothing else is.
    QCOMPARE(prices.toLookUp(result.rows).size(), 1);
    // Row 1 shares its key with row 0, so it gets the same 98.5.
    QCOMPARE(result.rows.at(1).price, 98.5);
    QCOMPARE(result.rows.at(2).status, BatchRowStatus::Invalid);
    QCOMPARE(result.rows.at(2).invalidReason,
             QStringLiteral("地区维护或无面值，暂不能充值 错误代码：10111"));
    QCOMPARE(result.rows.at(4).status, BatchRowStatus::Invalid);
    // The row still waiting for a price keeps 0.
    QCOMPARE(result.rows.at(5).price, 0.0);

    const BatchSummary summary = BatchSummary::of(result.rows, 200);
    QCOMPARE(summary.rows, 7);
    // The counts add up to 7 rows: 3 sendable, 2 invalid (300元 and 100M 联通), 1 duplicate and 1
    // unpriced.
    QCOMPARE(summary.sendable, 3); // two 100元 and one 100M; the second 100M is a duplicate
    QCOMPARE(summary.invalid, 2);
    QCOMPARE(summary.duplicates, 1);
    QCOMPARE(summary.unpriced, 1);
    // The face total counts only credit rows (2 × 100), and the data total counts the one sendable
    // 100M row.
    QCOMPARE(summary.faceTotal, 200.0);
    QCOMPARE(summary.dataTotalMb, qint64(100));
    // The cost is 98.5 + 98.5 + 9.7 = 206.7, which is more than the 200 of credit, so the credit
    // does not cover it.
    QVERIFY(qAbs(summary.costTotal - 206.7) < 1e-9);
    QVERIFY(!summary.creditCovers());
    QCOMPARE(summary.countsText(),
             QStringLiteral("共 7 行：可提交 3 行，无效 2 行，重复待定 1 行，待询价 1 行"));
}

// The lines under the page's table while a batch runs: the progress line never claims the
// batch is done while an accepted order still waits for its answer.
void BatchImportTest::statusLines_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("settled");
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<bool>("processing"); // a row accepted and not yet answered
    QTest::addColumn<QString>("progress");
    using State = BatchRunner::State;
    // A remaining time of -1 reads as still estimating, and 125 seconds shows as 2 minutes and 05
    // seconds.
    QTest::newRow("estimating") << int(State::Running) << 1 << qint64(-1) << true
                                << QStringLiteral("剩余时间估算中");
    QTest::newRow("seconds") << int(State::Running) << 1 << qint64(42) << false
                             << QStringLiteral("预计剩余 42 秒");
    QTest::newRow("minutes") << int(State::Running) << 1 << qint64(125) << false
                             << QStringLiteral("预计剩余 2 分 05 秒");
    QTest::newRow("paused") << int(State::Paused) << 1 << qint64(42) << false
                            << QStringLiteral("已暂停");
    // Finished with a row still processing gives the waiting line; only with none left does it
    // read as all done.
    QTest::newRow("all sent, one awaited") << int(State::Finished) << 3 << qint64(0) << true
                                           << QStringLiteral("已全部提交，等待充值结果");
    QTest::newRow("all answered") << int(State::Finished) << 3 << qint64(0) << false
                                  << QStringLiteral("全部完成");
}

void BatchImportTest::statusLines()
{
    QFETCH(int, state);
    QFETCH(int, settled);
    QFETCH(qint64, secondsLeft);
    QFETCH(bool, processing);
    QFETCH(QString, progress);
    // Three rows, two succeeded; the middle one is either still processing or failed, depending on
    // the data row.
    QList<BatchRow> rows(3);
    rows[0].status = BatchRowStatus::Succeeded;
    rows[0].price = 98.5;
    rows[1].status = processing ? BatchRowStatus::Processing : BatchRowStatus::Failed;
    rows[1].price = 49.5;
    rows[2].status = BatchRowStatus::Succeeded;
    rows[2].price = 19.8;
    const auto runState = BatchRunner::State(state);
    QCOMPARE(BatchStatusText::progressLine(rows, runState, settled, 3, secondsLeft), progress);
    QCOMPARE(BatchStatusText::counts(rows), processing ? QStringLiteral("共 3 行：处理中 1，成功 2")
                                                       : QStringLiteral("共 3 行：成功 2，失败 1"));
    // Accepted money: what succeeded and what is still being processed, never a failure.
    QCOMPARE(BatchStatusText::money(rows, 500),
             processing ? QStringLiteral("已受理金额 167.80元 · 信用点余额 500.00元")
                        : QStringLiteral("已受理金额 118.30元 · 信用点余额 500.00元"));
    // Only the end of the line is fixed: in the idle state it ends with the message passed in.
    QVERIFY(BatchStatusText::runLine(BatchRunner::State::Idle, QStringLiteral("支付密码错误"))
                .endsWith(QStringLiteral("支付密码错误")));
}

// The class with Q_OBJECT lives in this .cpp, so its moc output is included here.
QTEST_MAIN(BatchImportTest)
#include "tst_batch_import.moc"
