#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated files and tab-separated pasted text as rows of cells. Quoted cells may hold
// the separator, doubled quotes and line breaks, as spreadsheets write them.
class DelimitedText
{
public:
    // A .csv file's bytes as text: UTF-8 (with or without its byte-order mark) when the bytes
    // are valid UTF-8, otherwise GBK, which a spreadsheet saves on a Chinese system.
    static QString decode(const QByteArray& bytes);
    static bool isUtf8(const QByteArray& bytes);
    // Rows of cells; a line of nothing at all is an empty row, so rows keep their line number.
    static QList<QStringList> split(const QString& text, QChar separator);
    // The separator of a file: a tab when the first line has tabs and no commas, else a comma.
    static QChar separatorOf(const QString& text);
};
