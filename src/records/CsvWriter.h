#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Rows as CSV (RFC 4180): UTF-8 with a byte-order mark so spreadsheet programs read Chinese
// text, CR LF line ends, fields holding a comma, quote or line break quoted with inner
// quotes doubled.
class CsvWriter
{
public:
    static QByteArray write(const QStringList& header, const QList<QStringList>& rows);
    static QString field(const QString& text);
};
