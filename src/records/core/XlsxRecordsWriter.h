#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rows as an .xlsx workbook of one sheet. Every cell is a text cell (so order numbers, phone,
// card and landline numbers keep every digit and leading zero) except the amounts of the
// 支出 and 金额 columns, which are numbers shown with two decimals. The header row is bold
// and frozen, and each column is as wide as its longest text.
class XlsxRecordsWriter
{
public:
    // Writes (or replaces) the file at path; on failure the file is left as it was and *error
    // says why.
    static bool write(const QString& path, const QString& sheetName, const QStringList& header,
                      const QList<QStringList>& rows, QString* error = nullptr);

    static bool isAmountColumn(const QString& title);
    // A column's width in spreadsheet character units: its widest text (a Chinese character
    // counts two) and a margin, within 6 and 60.
    static double columnWidth(const QString& title, const QList<QStringList>& rows, int column);
    // A name a worksheet can carry: at most 31 characters, none of []:*?/\ .
    static QString sheetName(const QString& text);
};
