#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A Windows private-profile (INI) file read and edited in place: setting a key rewrites only
// that key's line (or adds one at the end of its section, or a new section at the end of the
// file), so every other section, key, comment, blank line, line end and byte stays as it was.
// Files are GBK, as the Windows tools write them; a file that is valid UTF-8 (with or without
// a byte-order mark) is read and written back as UTF-8.
class ProfileFile
{
public:
    ProfileFile() = default;
    explicit ProfileFile(const QByteArray& bytes);

    // An absent or unreadable file reads as empty.
    static ProfileFile load(const QString& path);

    // Section and key names compare without regard to case; the value is trimmed of blanks
    // and of one pair of surrounding quotes. The default when the section or key is absent.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Whether the section holds the key (an empty value counts).
    bool contains(const QString& section, const QString& key) const;

    QByteArray bytes() const;
    // Writes the whole file (creating its folder when missing); false when it cannot.
    bool save(const QString& path) const;

    bool isUtf8() const { return m_utf8; }

private:
    struct Line
    {
        QByteArray raw; // the line's bytes without its end
        QByteArray end; // "\r\n", "\n" or "" for a last line without end
    };
    QString decode(const QByteArray& raw) const;
    QByteArray encode(const QString& text) const;
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString& section) const;
    // Index of the key's line within the section, or -1.
    qsizetype findKey(const QString& section, const QString& key) const;
    QByteArray newLineEnd() const;

    QList<Line> m_lines;
    QByteArray m_bom;
    bool m_utf8 = false;
};
