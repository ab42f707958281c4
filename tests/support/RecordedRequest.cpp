/*
 * Parses a recorded request on demand: method and target come from the request line, header
 * lookups scan the stored lines case-insensitively by the name before the colon, and the body is
 * decoded as GBK. frameFields splits the decoded body on its separator and drops the first and
 * last pieces. gbkBytes is the matching encoder for reply texts.
 */
#include "RecordedRequest.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QByteArray nameOf(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    // A header line with no colon counts as a name only.
    return colon < 0 ? line : line.left(colon);
}

} // namespace

QByteArray RecordedRequest::method() const
{
    const qsizetype space = requestLine.indexOf(' ');
    // With no space, the whole request line is returned as the method.
    return space < 0 ? requestLine : requestLine.left(space);
}

QByteArray RecordedRequest::target() const
{
    // The target lies between the first and last space. "POST /b?q=1 HTTP/1.1" gives "/b?q=1", and
    // a line with fewer than two spaces gives an empty target.
    const qsizetype first = requestLine.indexOf(' ');
    const qsizetype last = requestLine.lastIndexOf(' ');
    if (first < 0 || last <= first)
        return {};
    return requestLine.mid(first + 1, last - first - 1);
}

QList<QByteArray> RecordedRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const QByteArray& line : headerLines)
        names.append(nameOf(line));
    return names;
}

int RecordedRequest::headerCount(const QByteArray& name) const
{
    int count = 0;
    for (const QByteArray& line : headerLines) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const QByteArray& line : headerLines) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(line.indexOf(':') + 1).trimmed();
    }
    return {};
}

QString RecordedRequest::bodyText() const
{
    QStringDecoder decoder("GBK");
    return decoder.decode(body);
}

QStringList RecordedRequest::frameFields() const
{
    // "T#<>#a#<>#b#<>#D" gives a and b. Text without the separator gives one piece, which is kept
    // as it is.
    QStringList fields = bodyText().split(QStringLiteral("#<>#"));
    if (fields.size() >= 2) {
        fields.removeFirst(); // tag
        fields.removeLast();  // digest
    }
    return fields;
}

QByteArray gbkBytes(const QString& text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}
