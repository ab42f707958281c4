// The record exports read back by other programs: the .xlsx workbook through its XML (unzip),
// the CSV's formula guard, the PDF receipt through pdftotext, pdffonts and pdfinfo; and the
// folder the file dialogs open in.

#include "base/RecentFolder.h"
#include "records/ReceiptWriter.h"
#include "records/core/CsvWriter.h"
#include "records/core/RecordReceipt.h"
#include "records/core/XlsxRecordsWriter.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Runs a program to its end and gives its standard output; skips the test when it is missing.
QByteArray run(const QString& program, const QStringList& arguments)
{
    // Only standard output comes back; nothing is written to the program's standard input and its
    // standard error is left unread.
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past thirty seconds, crashes or exits with a non-zero code
    // gives an empty array. The callers then parse empty XML or text, so their own checks fail
    // instead of reading partial output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// One cell of the first worksheet as read back from its XML, kept so the checks can compare it
// with the row text it was written from.
struct SheetCell
{
    QString type; // "s" shared string, "n" number, "inlineStr", ...
    QString value;
    // Index into the list that styleFormats returns. A cell without an s attribute reads as 0,
    // because toInt of an empty value gives 0.
    int style = 0;
};

// The cells of the first worksheet by reference ("A1"), shared strings resolved.
QHash<QString, SheetCell> readSheet(const QString& workbook, QByteArray* sheetXml)
{
    // The shared strings are read first because a cell of type s stores only an index into them.
    // The position of each string in this list is that index.
    const QByteArray strings =
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, "xl/sharedStrings.xml"});
    QStringList shared;
    QXmlStreamReader sst(strings);
    QString current;
    while (!sst.atEnd()) {
        sst.readNext();
        // One si element may split its text over several t runs, so the runs are joined into
        // current and the whole string is added only when the si ends.
        if (sst.isStartElement() && sst.name() == QLatin1String("si"))
            current.clear();
        else if (sst.isStartElement() && sst.name() == QLatin1String("t"))
            current += sst.readElementText();
        else if (sst.isEndElement() && sst.name() == QLatin1String("si"))
            shared << current;
    }
    *sheetXml =
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, "xl/worksheets/sheet1.xml"});
    QHash<QString, SheetCell> cells;
    QXmlStreamReader sheet(*sheetXml);
    QString ref;
    SheetCell cell;
    while (!sheet.atEnd()) {
        sheet.readNext();
        // Each c element starts a new cell. A missing t attribute is read as a number cell, which
        // is how the checks below tell numbers from text.
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value("r").toString();
            cell = {};
            cell.type = sheet.attributes().hasAttribute("t")
                            ? sheet.attributes().value("t").toString()
                            : QStringLiteral("n");
            cell.style = sheet.attributes().value("s").toInt();
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            // Only cells with a v element reach the hash, so a cell with no value is absent
            // altogether; workbookKeepsDigits uses this to see that an empty text wrote nothing.
            cell.value = sheet.readElementText();
            if (cell.type == QLatin1String("s"))
                cell.value = shared.value(cell.value.toInt());
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// The number format code of each cell style (cellXfs order).
QStringList styleFormats(const QString& workbook)
{
    const QByteArray xml =
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, "xl/styles.xml"});
    // Built-in formats are not listed among the numFmt elements, so the two the checks need are
    // seeded: id 0 is General and id 49 is the text format @. Any other undeclared id maps to an
    // empty string.
    QHash<int, QString> codes = {{0, QStringLiteral("General")}, {49, QStringLiteral("@")}};
    QStringList formats;
    QXmlStreamReader styles(xml);
    // xf elements also appear under cellStyleXfs. The flag keeps only those under cellXfs, so
    // position n in the list is the style that a cell's s attribute of n refers to.
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == QLatin1String("numFmt"))
            codes.insert(styles.attributes().value("numFmtId").toInt(),
                         styles.attributes().value("formatCode").toString());
        else if (styles.isStartElement() && styles.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (styles.isEndElement() && styles.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && styles.isStartElement() && styles.name() == QLatin1String("xf"))
            formats << codes.value(styles.attributes().value("numFmtId").toInt());
    }
    return formats;
}

} // namespace

// Writes each export into a temporary folder and reads it back with external tools. The CSV guard
// and the dialog folder are checked through calls alone.
class TestRecordsExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void workbookKeepsDigits();
    void csvFormulaGuard_data();
    void csvFormulaGuard();
    void receiptReadsBack_data();
    void receiptReadsBack();
    void dialogFolder();

private:
    // One folder for the whole run, holding the workbook and each receipt. It and its files are
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestRecordsExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QSKIP inside initTestCase skips every test of this class, so one missing tool stops all of
    // them, the CSV and folder tests included.
    for (const char* tool : {"unzip", "pdftotext", "pdffonts", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/ensure-packages.sh)")
                                 .arg(QString::fromLatin1(tool))));
    }
}

void TestRecordsExport::workbookKeepsDigits()
{
    const QStringList header = {"订单号", "类型", "号码",     "面额",
                                "支出",   "状态", "提交时间", "反馈时间"};
    // The rows hold the cases a spreadsheet would spoil: 16-digit order numbers, a number above
    // 2^53 that a double cannot hold exactly, a number with a leading zero, a 19-digit card
    // number, a text starting with =, a non-numeric amount and an empty feedback time.
    const QList<QStringList> rows = {{"2026121300000001", "手机充值", "13800001234", "100", "98.50",
                                      "成功", "2026-12-13 10:00:00", "2026-12-13 10:00:05"},
                                     {"2026121399999999", "固话充值", "02088886666", "50", "49.5",
                                      "处理中", "2026-12-13 10:01:00", ""},
                                     {"9007199254740993", "油卡充值", "1000113200001234567", "1000",
                                      "993", "失败", "2026-12-13 10:02:00", "2026-12-13 10:02:05"},
                                     {"2026121300000004", "腾讯充值", "=1+1", "10", "不详", "成功",
                                      "2026-12-13 10:03:00", "2026-12-13 10:03:05"}};
    const QString path = m_dir.filePath(QStringLiteral("records.xlsx"));
    QString error;
    QVERIFY2(XlsxRecordsWriter::write(path, QStringLiteral("缴费充值记录"), header, rows, &error),
             qPrintable(error));

    QByteArray sheetXml;
    const QHash<QString, SheetCell> cells = readSheet(path, &sheetXml);
    const QStringList formats = styleFormats(path);
    QVERIFY(!cells.isEmpty());
    // Column letters by index; the header has eight titles, so A to H cover it.
    const QString columns = QStringLiteral("ABCDEFGH");
    for (int c = 0; c < header.size(); ++c)
        QCOMPARE(cells.value(columns.at(c) + QLatin1Char('1')).value, header.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < header.size(); ++c) {
            // Data row r sits on sheet row r + 2, below the header in row 1. For example, the
            // third data row fills A4 to H4.
            const QString ref = columns.at(c) + QString::number(r + 2);
            const QString text = rows.at(r).at(c);
            if (text.isEmpty()) {
                // An empty text must produce no value cell at all, not an empty string cell.
                QVERIFY(!cells.contains(ref));
                continue;
            }
            const SheetCell cell = cells.value(ref);
            bool isNumber = false;
            const double number = text.toDouble(&isNumber);
            if (header.at(c) == QStringLiteral("支出") && isNumber) {
                QCOMPARE(cell.type, QStringLiteral("n"));
                QCOMPARE(cell.value.toDouble(), number);
                QCOMPARE(formats.value(cell.style), QStringLiteral("0.00"));
            } else {
                // Order numbers and every other number: text cells, exactly as shown.
                QVERIFY2(cell.type == QLatin1String("s"), qPrintable(ref));
                QCOMPARE(cell.value, text);
                // @ is built-in format 49, the one styleFormats seeds.
                QCOMPARE(formats.value(cell.style), QStringLiteral("@"));
            }
        }
    }
    // The header row frozen; the widths fitted to the texts (the card number is widest).
    QVERIFY(sheetXml.contains("ySplit=\"1\""));
    QVERIFY(sheetXml.contains("state=\"frozen\""));
    // Column 3 is 号码, whose longest value is the 19-digit card number, hence a width of at least
    // 19. The pattern only matches when min, max and width come in that order.
    QRegularExpression width(QStringLiteral("<col min=\"3\" max=\"3\" width=\"([0-9.]+)\""));
    const auto match = width.match(QString::fromUtf8(sheetXml));
    QVERIFY(match.hasMatch());
    QVERIFY(match.captured(1).toDouble() >= 19);
    // The workbook names the program that wrote it.
    const QString core =
        QString::fromUtf8(run(QStringLiteral("unzip"),
                              {QStringLiteral("-p"), path, QStringLiteral("docProps/core.xml")}));
    // core.xml is read as text. The title must be the sheet title that was passed to write.
    QVERIFY2(core.contains(QStringLiteral("<dc:creator>Vardelo</dc:creator>")), qPrintable(core));
    QVERIFY2(core.contains(QStringLiteral("<dc:title>缴费充值记录</dc:title>")), qPrintable(core));
}

void TestRecordsExport::csvFormulaGuard_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    // A field starting with =, +, -, @, tab or carriage return gets a leading apostrophe. The
    // result is then quoted only when it holds a quote or a carriage return, and inner quotes are
    // doubled, as this formula row shows.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                             << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+8613800001234"
                          << "'+8613800001234";
    QTest::newRow("minus") << "-5.00"
                           << "'-5.00";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    // A tab gets the apostrophe but no quotes, while the carriage return below needs both.
    QTest::newRow("tab") << "\t1"
                         << "'\t1";
    QTest::newRow("carriage return") << "\r1"
                                     << "\"'\r1\"";
    // Only the first character counts: = and - further in leave the field as it is.
    QTest::newRow("inside") << "a=b-c"
                            << "a=b-c";
    // A long digit string is left unmarked, since a digit is not one of the guarded lead
    // characters.
    QTest::newRow("order number") << "2026121300000001"
                                  << "2026121300000001";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRecordsExport::csvFormulaGuard()
{
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QCOMPARE(CsvWriter::field(cell), written);
}

void TestRecordsExport::receiptReadsBack_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("row");
    // What the receipt shows for the row, when it is not the row itself.
    QTest::addColumn<QStringList>("shown");
    const QStringList recharge{"订单号", "类型", "号码",     "面额",
                               "支出",   "状态", "提交时间", "反馈时间"};
    // A numeric 面额 gets 元 appended, so 100 is shown as 100元.
    QTest::newRow("recharge answered")
        << recharge << QStringList{"2026121300000123",
                                   "手机充值",
                                   "13800001234",
                                   "100",
                                   "98.50",
                                   "成功",
                                   "2026-12-13 09:58:00",
                                   "2026-12-13 09:58:05"}
        << QStringList{
               "2026121300000123",    "手机充值",           "13800001234", "100元", "98.50", "成功",
               "2026-12-13 09:58:00", "2026-12-13 09:58:05"};
    // An empty feedback time is shown as a dash.
    QTest::newRow("recharge pending")
        << recharge
        << QStringList{"2026121300000124",    "宽带充值", "02088887777", "100", "98.50", "处理中",
                       "2026-12-13 09:59:00", ""}
        << QStringList{"2026121300000124",    "宽带充值", "02088887777", "100元", "98.50", "处理中",
                       "2026-12-13 09:59:00", "—"};
    // A failed recharge gets a ninth shown value with no title: a refund note naming the 支出
    // amount, which receiptReadsBack looks for under 退回. The 面额 1G gets no 元 suffix.
    QTest::newRow("recharge failed")
        << recharge
        << QStringList{"2026121300000125", "流量充值", "13900001234",         "1G",
                       "197.00",           "失败",     "2026-12-13 10:01:00", "2026-12-13 10:01:09"}
        << QStringList{"2026121300000125",
                       "流量充值",
                       "13900001234",
                       "1G",
                       "197.00",
                       "失败",
                       "2026-12-13 10:01:00",
                       "2026-12-13 10:01:09",
                       "197.00 元信用点已退回账户"};
    // Labels and values with 户 手 支 生 面 工, which the CJK fonts share with radicals.
    QTest::newRow("withdrawal") << QStringList{"订单号", "类型", "金额", "卡号",
                                               "状态",   "日期", "备注"}
                                << QStringList{"2026121200000007",
                                               "提现",
                                               "200.00",
                                               "6222********4455",
                                               "已到账",
                                               "2026-12-12 16:00:00",
                                               "工资卡，生活费户头，手机支付面对面"}
                                << QStringList{};
    // Six copies of a six-character text and two of ten digits make a 56-character remark. That is
    // long enough to wrap over several lines, yet the receipt must stay on one page.
    QTest::newRow("long value wraps")
        << QStringList{"订单号", "类型", "金额", "卡号", "状态", "日期", "备注"}
        << QStringList{"2026121200000008",
                       "提现",
                       "200.00",
                       "6222********4455",
                       "已到账",
                       "2026-12-12 16:00:00",
                       QStringLiteral("给账户的备注").repeated(6) +
                           QStringLiteral("0123456789").repeated(2)}
        << QStringList{};
}

void TestRecordsExport::receiptReadsBack()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, row);
    QFETCH(QStringList, shown);
    // An empty shown list means the receipt shows the row unchanged.
    if (shown.isEmpty())
        shown = row;
    // A fixed print time makes the 打印时间 line predictable.
    const QDateTime printed(QDate(2026, 12, 13), QTime(10, 0, 7));
    const RecordReceipt receipt = RecordReceipt::of(QStringLiteral("demo2"), titles, row, printed);
    QCOMPARE(receipt.orderNumber(), row.first());
    // The file is named after the order number, so each data row writes its own receipt.
    const QString path = m_dir.filePath(receipt.orderNumber() + QStringLiteral(".pdf"));
    QString error;
    QVERIFY2(ReceiptWriter::write(path, receipt, &error), qPrintable(error));

    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    // Even the long remark must fit on a single page.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // Every font is embedded, so the receipt prints without CJK fonts installed.
    const QList<QByteArray> fonts = run(QStringLiteral("pdffonts"), {path}).split('\n');
    // pdffonts prints two header lines, then one line per font, and its output ends with a
    // newline. More than three pieces after the split therefore means at least one font is listed.
    QVERIFY(fonts.size() > 3);
    for (const QByteArray& line : fonts.mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        // The emb column is counted from the end, fifth before the last, because font names and
        // types such as CID TrueType can hold spaces. The emb, sub and uni flags, the object
        // number and the generation never do.
        const QList<QByteArray> columns = line.simplified().split(' ');
        QVERIFY2(columns.size() >= 5 && columns.at(columns.size() - 5) == "yes", line.constData());
    }

    // The text reads back as drawn (no radicals for 户 手 支 生 面 工): each label starts a
    // line, in order, and its value follows it, a long one wrapped over the next lines.
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
    // 0x2E80 to 0x2FDF spans the CJK Radicals Supplement and Kangxi Radicals blocks. A character
    // from there means a glyph was extracted as a radical instead of the ideograph.
    for (QChar c : text)
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(text));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(text.contains(QStringLiteral("Vardelo")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("交易回单")), qPrintable(text));
    // Expected pairs in page order: the account first, then each shown value under its title, then
    // the print time.
    QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("账户"), QStringLiteral("demo2")}};
    for (qsizetype i = 0; i < shown.size(); ++i)
        expected.append({i < titles.size() ? titles.at(i) : QStringLiteral("退回"), shown.at(i)});
    expected.append({QStringLiteral("打印时间："), QStringLiteral("2026-12-13 10:00:07")});
    // at is not reset between labels, so each label must appear on a later line than the one
    // before it. After a match, the loop's increment leaves at one past the matched line.
    qsizetype at = 0;
    for (const auto& [label, value] : expected) {
        bool found = false;
        for (; at < lines.size() && !found; ++at) {
            // Six lines from the candidate are joined, so a value wrapped over up to six lines
            // still matches. The joined text starts with the label, which mid(label.size()) skips;
            // for example, a line starting 备注给账户的备注 followed by its continuation lines matches the
            // label 备注 and the full remark.
            const QString following = lines.mid(at, 6).join(QString());
            // Only plain spaces are removed from the value, to match the lines that already lost
            // all their whitespace.
            found = lines.at(at).startsWith(label) &&
                    following.mid(label.size()).startsWith(QString(value).remove(u' '));
        }
        QVERIFY2(found, qPrintable(label + QLatin1Char(' ') + value + QLatin1Char('\n') + text));
    }
}

void TestRecordsExport::dialogFolder()
{
    // Test mode moves the standard locations into test folders, so the documents folder can be
    // deleted and recreated here without touching the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // Removing the settings file clears any remembered folder, so folder starts from its defaults.
    QFile::remove(RecentFolder::settingsPath());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first dialog opens in the home folder while there is no documents folder, and in
    // the documents folder once there is one.
    QDir(documents).removeRecursively();
    QCOMPARE(RecentFolder::folder(), QDir::homePath());
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(RecentFolder::folder(), documents);

    QTemporaryDir chosen;
    // remember takes a file path and keeps its folder. Both folder and suggest then use that
    // folder.
    RecentFolder::remember(QDir(chosen.path()).filePath(QStringLiteral("a.xlsx")));
    QCOMPARE(RecentFolder::folder(), chosen.path());
    QCOMPARE(RecentFolder::suggest(QStringLiteral("b.pdf")),
             QDir(chosen.path()).filePath(QStringLiteral("b.pdf")));
    QVERIFY(RecentFolder::settingsPath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    // A folder that has gone since: back to the documents folder.
    QVERIFY(chosen.remove());
    QCOMPARE(RecentFolder::folder(), documents);
    // The settings file is removed so no remembered folder is left for later runs.
    QFile::remove(RecentFolder::settingsPath());
}

QTEST_MAIN(TestRecordsExport)
#include "tst_records_export.moc"
