/*
 * Turns a spreadsheet, a delimited text file or pasted text into unchecked batch rows. fromFile
 * chooses a reader by the file's suffix: XlsxSheetReader for .xlsx, or DelimitedText decoding and
 * splitting for .csv and .txt. fromText splits pasted text on tabs, and every path ends in
 * fromCells. fromCells skips leading blank rows and takes the first non-blank row as a header when
 * it names both the number and face-value columns. It then maps each later non-blank row into a
 * BatchRow that keeps its line in the source, and any failure comes back as an error with no rows.
 */
#include "batch/core/BatchImport.h"

#include "batch/core/DelimitedText.h"
#include "batch/core/XlsxSheetReader.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// The largest .csv file read; ten thousand rows take far less.
constexpr qint64 MaxCsvBytes = 8 * 1024 * 1024;

QString cleanCell(const QString& cell)
{
    // Spreadsheets pad cells and some add a no-break or zero-width space.
    QString text = cell;
    // U+FEFF is removed anywhere in the cell, so a byte-order mark left at the start of a file's
    // first cell does not stop its header from matching.
    text.remove(QChar(0xFEFF));
    text.remove(QChar(0x200B));
    // Interior no-break spaces become plain spaces, so the cell compares equal to the same text
    // typed with ordinary spaces.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

int BatchImport::columnNamed(const QString& title)
{
    // Cleaning first lets a padded header cell such as "  面值 " still match; the comparison after
    // it is exact.
    const QString name = cleanCell(title);
    // The lists are built once and must stay in Column order, because the index of the matching
    // list is what is returned: a cell found only in the second list gives FaceValueColumn (1).
    static const std::array<QStringList, ColumnCount> names{
        QStringList{QStringLiteral("号码"), QStringLiteral("手机号"), QStringLiteral("手机号码"),
                    QStringLiteral("充值号码"), QStringLiteral("电话号码")},
        QStringList{QStringLiteral("面值"), QStringLiteral("金额"), QStringLiteral("充值面值"),
                    QStringLiteral("充值金额"), QStringLiteral("面额")},
        QStringList{QStringLiteral("类型"), QStringLiteral("充值类型"), QStringLiteral("业务类型")},
        QStringList{QStringLiteral("备注"), QStringLiteral("说明")}};
    for (int column = 0; column < ColumnCount; ++column) {
        if (names.at(column).contains(name))
            return column;
    }
    return -1;
}

BatchImportResult BatchImport::fromCells(const QList<QStringList>& cells)
{
    BatchImportResult result;
    // Column of each field in the source: number, face value, kind, note.
    std::array<int, ColumnCount> at{0, 1, 2, 3};
    // Rows whose cells join to nothing but whitespace are skipped before the header test, so a
    // header below blank lines is still found.
    qsizetype first = 0;
    while (first < cells.size() && cells.at(first).join(QString()).trimmed().isEmpty())
        ++first;
    if (first < cells.size()) {
        // Starting at -1 lets only the first cell naming a column count; a repeated title further
        // right is ignored.
        std::array<int, ColumnCount> named{-1, -1, -1, -1};
        const QStringList& header = cells.at(first);
        for (int i = 0; i < header.size(); ++i) {
            const int column = columnNamed(header.at(i));
            if (column >= 0 && named.at(column) < 0)
                named[column] = i;
        }
        // A header names at least the number and the face value.
        if (named[NumberColumn] >= 0 && named[FaceValueColumn] >= 0) {
            // Once a header is accepted, the kind or note columns it does not name stay -1 and
            // come out empty, and the header row itself is not read as data; otherwise the columns
            // keep the fixed order 0 to 3 and the first row is data.
            at = named;
            ++first;
        }
    }
    for (qsizetype i = first; i < cells.size(); ++i) {
        const QStringList& source = cells.at(i);
        if (source.join(QString()).trimmed().isEmpty())
            continue;
        // The test runs before appending and blank rows never reach it, so exactly MaxRows rows
        // pass; the next non-blank row discards them all and returns only the error.
        if (result.rows.size() >= MaxRows) {
            result.rows.clear();
            result.error = QStringLiteral("一次最多导入 %1 行").arg(MaxRows);
            return result;
        }
        const auto cell = [&](Column column) {
            // QStringList::value gives an empty string past the end, so a row shorter than the
            // mapped column yields an empty field rather than failing.
            return at.at(column) < 0 ? QString() : cleanCell(source.value(at.at(column)));
        };
        BatchRow row;
        row.line = int(i) + 1;
        row.number = cell(NumberColumn);
        row.faceValue = cell(FaceValueColumn);
        row.kind = cell(KindColumn);
        row.note = cell(NoteColumn);
        result.rows.append(row);
    }
    return result;
}

BatchImportResult BatchImport::fromText(const QString& pasted)
{
    return fromCells(DelimitedText::split(pasted, QLatin1Char('\t')));
}

BatchImportResult BatchImport::fromFile(const QString& path)
{
    BatchImportResult failed;
    // The suffix is lowercased, so "Data.CSV" and "data.csv" take the same path.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx")) {
        QList<QStringList> cells;
        if (!XlsxSheetReader::read(path, &cells, &failed.error))
            return failed;
        return fromCells(cells);
    }
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            failed.error = QStringLiteral("无法读取文件：") + file.errorString();
            return failed;
        }
        // The size is checked before readAll, so an oversized file is refused without loading it
        // into memory.
        if (file.size() > MaxCsvBytes) {
            failed.error = QStringLiteral("文件太大，无法导入");
            return failed;
        }
        const QString text = DelimitedText::decode(file.readAll());
        // The separator is chosen from the decoded text itself, so .csv and .txt files share this
        // path.
        return fromCells(DelimitedText::split(text, DelimitedText::separatorOf(text)));
    }
    // Any other suffix, or none at all, reaches here.
    failed.error = QStringLiteral("只能导入 .xlsx 或 .csv 文件");
    return failed;
}
