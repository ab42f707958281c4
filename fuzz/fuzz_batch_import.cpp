// A batch's rows from outside files: a .csv or pasted text in any encoding, and the zip and
// sheet XML of an .xlsx workbook; then the checks every imported row goes through.

#include "FuzzInput.h"

#include "batch/core/BatchChecks.h"
#include "batch/core/BatchImport.h"
#include "batch/core/DelimitedText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void checkRows(QList<BatchRow> rows)
{
    FuzzInput::require(rows.size() <= BatchImport::MaxRows);
    for (const BatchRow& row : std::as_const(rows))
        FuzzInput::require(row.line >= 1);
    BatchChecks::check(rows);
    for (const BatchRow& row : std::as_const(rows)) {
        // A row the checks pass becomes an order for the number it names.
        if (row.status != BatchRowStatus::Invalid)
            FuzzInput::require(BatchChecks::orderOf(row).target == row.number);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    checkRows(BatchImport::fromText(DelimitedText::decode(bytes)).rows);

    // The same bytes as a workbook: the zip container and the sheet inside it.
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("input.xlsx"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        const BatchImportResult result = BatchImport::fromFile(path);
        FuzzInput::require(result.rows.isEmpty() || result.error.isEmpty());
        checkRows(result.rows);
    }
    return 0;
}
