#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The cells of the first worksheet of an .xlsx workbook, as texts: shared strings, inline
// strings and formula results as they stand, numbers written out in full (a phone number
// stored as the number 13700000100 comes back as its 11 digits, never as 1.37E+10).
// Rows keep their place: an empty row in the sheet is an empty list here.
class XlsxSheetReader
{
public:
    // The most rows and the largest part of the workbook read; a bigger sheet is refused.
    static constexpr int MaxRows = 20000;
    static constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;

    // False with *error set when the file is no workbook or cannot be read.
    static bool read(const QString& path, QList<QStringList>* rows, QString* error);

    // A number cell's value as the text a person typed: whole numbers without exponent or
    // decimals ("1.37000001E10" gives "13700000100"), others in their shortest form.
    static QString numberText(const QString& stored);
    // "A" = 0, "B" = 1, ..., "AA" = 26, from a cell reference such as "AB12"; -1 when none.
    static int columnOf(const QString& reference);
};
