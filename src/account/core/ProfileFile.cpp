/*
 * Splits an INI file's bytes into lines that each keep their raw bytes and their own line end,
 * decoding a line only while looking for a section or key, so bytes() reproduces every untouched
 * byte. The encoding is decided once at construction: a byte-order mark, or non-ASCII bytes that
 * decode as UTF-8, mean UTF-8; anything else means GBK, and encode and decode follow that choice.
 * Lookups scan from a section header to the next header. setValue replaces a line in place or
 * inserts new ones, and save writes the lines through a QSaveFile.
 */
#include "account/core/ProfileFile.h"

#include "protocol/GbkText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is taken as a QString.
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    // hasError reports whether any byte sequence was not valid UTF-8.
    return !decoder.hasError();
}

// Pure ASCII is also valid UTF-8; checking it first lets such a file stay GBK, so keys added later
// are written in GBK.
bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// "[name]" -> name; empty when the line is no section header.
QString sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    // Text after the first "]" is ignored, so "[Colours] ; note" gives Colours; a "[" with no "]"
    // is no header.
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, or empty.
QString keyOf(const QString& line)
{
    if (isComment(line))
        return {};
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // equals <= 0 also rejects a line that starts with "=", which would have an empty key.
    if (equals <= 0)
        return {};
    return line.left(equals).trimmed();
}

QString valueOf(const QString& line)
{
    // Everything after the first "=" is the value, so "a=b=c" gives "b=c". Quotes are removed only
    // when the same kind opens and closes the value.
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 &&
        ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
         (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile::ProfileFile(const QByteArray& bytes)
{
    QByteArray body = bytes;
    // The mark is kept apart and written back first by bytes(), so no line ever contains it.
    if (body.startsWith("\xEF\xBB\xBF")) {
        m_bom = body.left(3);
        body = body.mid(3);
        m_utf8 = true;
    } else {
        m_utf8 = !isAscii(body) && validUtf8(body);
    }
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype newline = body.indexOf('\n', start);
        // Only a last line without a "\n" gets an empty end; a file ending in "\n" adds no empty
        // line after it.
        if (newline < 0) {
            m_lines.append({body.mid(start), {}});
            break;
        }
        // newline > start stops an empty line from reading the previous line's byte. A lone "\r"
        // elsewhere stays in the line's bytes.
        const bool crlf = newline > start && body.at(newline - 1) == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        m_lines.append(
            {body.mid(start, textEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
}

ProfileFile ProfileFile::load(const QString& path)
{
    QFile file(path);
    // An empty file leaves m_utf8 false, so a new file is written in GBK with "\r\n" line ends.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ProfileFile(file.readAll());
}

QString ProfileFile::decode(const QByteArray& raw) const
{
    return m_utf8 ? QString::fromUtf8(raw) : GbkText::decode(raw);
}

QByteArray ProfileFile::encode(const QString& text) const
{
    return m_utf8 ? text.toUtf8() : GbkText::encode(text);
}

QByteArray ProfileFile::newLineEnd() const
{
    // The first line end in the file sets the style for added lines; a file with none, empty or a
    // single unended line, gets "\r\n".
    for (const Line& line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArray("\r\n");
}

qsizetype ProfileFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // Only the first matching header counts, so a repeated section is never read or written.
        if (sameName(sectionName(decode(m_lines.at(i).raw)), section))
            return i;
    }
    return -1;
}

qsizetype ProfileFile::findKey(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return -1;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const QString line = decode(m_lines.at(i).raw);
        // The scan stops at the next header, so a key of the same name in a later section is not
        // found.
        if (!sectionName(line).isEmpty())
            break;
        if (sameName(keyOf(line), key))
            return i;
    }
    return -1;
}

bool ProfileFile::contains(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString ProfileFile::value(const QString& section, const QString& key,
                           const QString& defaultValue) const
{
    const qsizetype line = findKey(section, key);
    return line < 0 ? defaultValue : valueOf(decode(m_lines.at(line).raw));
}

void ProfileFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QByteArray entry = encode(key + QLatin1Char('=') + value);
    const qsizetype header = findSection(section);
    if (header < 0) {
        // A last line without an end gets one first; otherwise the new header would be joined onto
        // it.
        if (!m_lines.isEmpty() && m_lines.last().end.isEmpty())
            m_lines.last().end = newLineEnd();
        const QByteArray end = newLineEnd();
        m_lines.append({encode(QLatin1Char('[') + section + QLatin1Char(']')), end});
        m_lines.append({entry, end});
        return;
    }
    // lastEntry starts at the header, so a section with no entries gets its key directly under the
    // header.
    qsizetype lastEntry = header;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const QString line = decode(m_lines.at(i).raw);
        if (!sectionName(line).isEmpty())
            break;
        if (sameName(keyOf(line), key)) {
            // The whole line becomes key=value, so the key's stored spelling and any quotes are
            // replaced, while the line end stays.
            m_lines[i].raw = entry;
            return;
        }
        if (!line.trimmed().isEmpty())
            lastEntry = i;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    if (m_lines.at(lastEntry).end.isEmpty())
        m_lines[lastEntry].end = newLineEnd();
    m_lines.insert(lastEntry + 1, {entry, newLineEnd()});
}

QByteArray ProfileFile::bytes() const
{
    QByteArray out = m_bom;
    for (const Line& line : m_lines)
        out += line.raw + line.end;
    return out;
}

bool ProfileFile::save(const QString& path) const
{
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes()) != bytes().size())
        return false;
    return file.commit();
}
