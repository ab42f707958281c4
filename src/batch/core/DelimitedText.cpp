/*
 * Turns a file's raw bytes into text and text into rows of cells. decode picks UTF-8 when the
 * bytes start with the byte-order mark or decode as UTF-8 without error, and GBK otherwise.
 * separatorOf judges by the first line only. split makes one pass over the characters, tracking
 * whether it is inside quotes and whether the current cell has begun.
 */
#include "batch/core/DelimitedText.h"

#include "protocol/GbkText.h"

#include <QStringDecoder>

bool DelimitedText::isUtf8(const QByteArray& bytes)
{
    // The whole input is decoded only to learn whether any sequence was invalid; the text itself
    // is thrown away.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString DelimitedText::decode(const QByteArray& bytes)
{
    // The mark is cut off before decoding so it does not become a leading character of the first
    // cell.
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    return GbkText::decode(bytes);
}

QChar DelimitedText::separatorOf(const QString& text)
{
    // With no line break, indexOf gives -1 and left(-1) views the whole text, so a one-line paste
    // is judged entirely; "号码\t面值,备注" still gives a comma.
    const QStringView firstLine = QStringView(text).left(text.indexOf(QLatin1Char('\n')));
    if (firstLine.contains(QLatin1Char('\t')) && !firstLine.contains(QLatin1Char(',')))
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

QList<QStringList> DelimitedText::split(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Once a cell has a character, a later quote in it is kept as a literal rather than opening a
    // quoted section.
    bool cellStarted = false;
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
        cellStarted = false;
    };
    const auto endRow = [&] {
        endCell();
        // A line of nothing is an empty row.
        if (row.size() == 1 && row.constFirst().isEmpty())
            row.clear();
        rows.append(row);
        row.clear();
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one quote: "a""b" gives a"b.
                if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    // The closing quote; anything after it joins the same cell unquoted, so "ab"c
                    // gives abc.
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == QLatin1Char('\r')) {
            // \r\n ends the line at the \n; a lone \r is an old Mac line end.
            if (i + 1 >= size || text.at(i + 1) != QLatin1Char('\n'))
                endRow();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // Flushes a last line that has no line break. After a final "\n" nothing is pending, so no
    // extra empty row appears, while "a," still yields the cells a and an empty one.
    if (cellStarted || !cell.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}
