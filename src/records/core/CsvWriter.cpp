/*
 * Builds CSV text row by row. Each cell goes through field, which adds an apostrophe when needed
 * and then quotes the result. Cells are joined with commas and lines end in CR LF, and the output
 * is the UTF-8 text after a fixed three-byte prefix.
 */
#include "records/core/CsvWriter.h"

QString CsvWriter::field(const QString& cell)
{
    // A spreadsheet would run such a cell as a formula: the apostrophe keeps it text.
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    // The apostrophe is added before the quoting test, so "=a,b" becomes "'=a,b" and is then
    // quoted as a whole.
    const QString text =
        !cell.isEmpty() && formulaStart.contains(cell.front()) ? QLatin1Char('\'') + cell : cell;
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : text) {
        if (special.contains(c)) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray CsvWriter::write(const QStringList& header, const QList<QStringList>& rows)
{
    QString text;
    auto addLine = [&text](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += field(cells.at(i));
        }
        text += QStringLiteral("\r\n");
    };
    addLine(header);
    for (const QStringList& row : rows)
        addLine(row);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
