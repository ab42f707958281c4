#pragma once

#include "batch/core/BatchRow.h"

#include <QList>
#include <QString>
#include <QStringList>

struct BatchImportResult
{
    QList<BatchRow> rows;
    QString error; // why the file could not be read; empty when it was
};

// The rows of a batch from a spreadsheet: an .xlsx workbook (its first sheet), a .csv file
// (UTF-8 with or without a byte-order mark, or GBK) or text pasted from a spreadsheet (cells
// separated by tabs). Columns are the number, the face value, then optionally the kind and a
// note; a first row naming its columns (号码/手机号, 面值/金额, 类型, 备注) is a header, and
// the columns are then taken in its order. Empty lines are skipped; every row keeps its line
// in the source. The rows come back unchecked (BatchChecks::check).
class BatchImport
{
public:
    // The most rows one batch takes.
    static constexpr int MaxRows = 5000;

    static BatchImportResult fromFile(const QString& path);
    static BatchImportResult fromText(const QString& pasted);
    // The rows of a table of cells, the first one perhaps a header.
    static BatchImportResult fromCells(const QList<QStringList>& cells);

    enum Column
    {
        NumberColumn,
        FaceValueColumn,
        KindColumn,
        NoteColumn,
        ColumnCount
    };
    // The column a header cell names, or -1.
    static int columnNamed(const QString& title);
};
