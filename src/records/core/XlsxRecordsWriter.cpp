/*
 * Writes a records grid to an .xlsx file through libxlsxwriter. write builds the workbook in a
 * temporary file in the target's folder, sizes each column with columnWidth, picks number or text
 * cells with isAmountColumn, names the sheet through sheetName, and renames the finished file onto
 * the target only after workbook_close succeeds.
 */
#include "records/core/XlsxRecordsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace {

int displayWidth(const QString& text)
{
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

} // namespace

bool XlsxRecordsWriter::isAmountColumn(const QString& title)
{
    return title == QStringLiteral("支出") || title == QStringLiteral("金额");
}

double XlsxRecordsWriter::columnWidth(const QString& title, const QList<QStringList>& rows,
                                      int column)
{
    int widest = displayWidth(title);
    for (const QStringList& row : rows)
        widest = std::max(widest, displayWidth(row.value(column)));
    // Example: title "支出" (4) and a longest cell "12.50" (5) give 5 + 2 = 7; narrow columns still
    // get 6 and very long texts stop at 60.
    return std::clamp(widest + 2, 6, 60);
}

QString XlsxRecordsWriter::sheetName(const QString& text)
{
    QString name = text;
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("记录") : name;
}

bool XlsxRecordsWriter::write(const QString& path, const QString& sheet, const QStringList& header,
                              const QList<QStringList>& rows, QString* error)
{
    auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Written beside the target first, then moved over it in one step.
    const QFileInfo target(path);
    // Placed in the target's folder so the final rename stays on one file system; the X's become a
    // unique suffix, and open() creates the file.
    QTemporaryFile staging(target.absoluteDir().filePath(QStringLiteral(".vardelo-XXXXXX.xlsx")));
    if (!staging.open())
        return failed(staging.errorString());
    // Owner read-write plus read for group and others, so the renamed file is readable by them
    // too.
    staging.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Closed so libxlsxwriter can write the path itself; staging still owns the file and deletes
    // it on any early return.
    staging.close();
    const QByteArray stagingName = QFile::encodeName(staging.fileName());

    lxw_workbook* workbook = workbook_new(stagingName.constData());
    if (!workbook)
        return failed(QStringLiteral("cannot create the workbook"));
    // The file says who made it: the program, not the spreadsheet program the format is
    // named after.
    QByteArray program = QByteArrayLiteral("Vardelo");
    QByteArray sheetTitle = sheetName(sheet).toUtf8();
    QByteArray comments = QStringLiteral("由 Vardelo 客户端导出的账户记录").toUtf8();
    // The QByteArrays behind these pointers live until the function returns, past workbook_close.
    lxw_doc_properties properties{};
    properties.title = sheetTitle.data();
    properties.author = program.data();
    properties.company = program.data();
    properties.comments = comments.data();
    workbook_set_properties(workbook, &properties);
    lxw_worksheet* worksheet =
        workbook_add_worksheet(workbook, sheetName(sheet).toUtf8().constData());
    lxw_format* title = workbook_add_format(workbook);
    format_set_bold(title);
    // "@" is the text number format; the amount format shows two decimals.
    format_set_num_format(title, "@");
    format_set_bg_color(title, 0xF0F4F9);
    format_set_bottom(title, LXW_BORDER_THIN);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, "0.00");

    for (int c = 0; c < header.size(); ++c) {
        // Gives each column its width and default format; the header cells themselves get the
        // title format.
        worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c),
                             columnWidth(header.at(c), rows, c),
                             isAmountColumn(header.at(c)) ? amount : text);
        worksheet_write_string(worksheet, 0, lxw_col_t(c), header.at(c).toUtf8().constData(),
                               title);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        // Row 0 holds the header, so record r goes on row r + 1.
        const lxw_row_t line = lxw_row_t(r + 1);
        for (int c = 0; c < header.size(); ++c) {
            const QString cell = row.value(c);
            if (cell.isEmpty())
                continue;
            bool number = false;
            // Only a cell of an amount column that parses as a number is written as a number;
            // "abc" in such a column is still written as text.
            const double value = isAmountColumn(header.at(c)) ? cell.toDouble(&number) : 0.0;
            if (number)
                worksheet_write_number(worksheet, line, lxw_col_t(c), value, amount);
            else
                worksheet_write_string(worksheet, line, lxw_col_t(c), cell.toUtf8().constData(),
                                       text);
        }
    }
    // Freezes the first row so the header stays in view while the sheet scrolls.
    worksheet_freeze_panes(worksheet, 1, 0);

    // workbook_close writes the file and frees the workbook; until it succeeds the target path is
    // untouched.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        return failed(QString::fromUtf8(lxw_strerror(closed)));
    if (std::rename(stagingName.constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return failed(QStringLiteral("cannot move the workbook into place"));
    // The file now sits at the target path, so staging must not remove it when it goes out of
    // scope.
    staging.setAutoRemove(false);
    return true;
}
