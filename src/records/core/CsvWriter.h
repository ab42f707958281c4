#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Rows as CSV (RFC 4180): UTF-8 with a byte-order mark so spreadsheet programs read Chinese
// text, CR LF line ends, fields holding a comma, quote or line break quoted with inner
// quotes doubled. A cell starting with "=", "+", "-", "@", a tab or a carriage return gets a
// leading "'", so a spreadsheet shows it as text instead of running it as a formula.
class CsvWriter
{
public:
    static QByteArray write(const QStringList& header, const QList<QStringList>& rows);
    static QString field(const QString& cell);
};
