/*
 * Reads the first worksheet of an .xlsx workbook into rows of cell text. ZipPackage opens the zip
 * container through minizip and reads one named part into memory, up to MaxPartBytes.
 * sharedStrings and runText turn the shared-strings part into a list that cells of type s index.
 * firstSheetPart follows the workbook's first sheet through its relations to a part name. read
 * then streams the sheet's XML and places each cell by its reference, so gaps come out as empty
 * rows and cells.
 */
#include "batch/core/XlsxSheetReader.h"

#include <QHash>
#include <QXmlStreamReader>

#include <QFile>

#include <minizip/unzip.h>

#include <cmath>

namespace {

// The workbook's zip container, closed when it goes.
class ZipPackage
{
public:
    // m_zip is null when the container cannot be opened; read and the destructor check for it.
    explicit ZipPackage(const QString& path) : m_zip(unzOpen64(QFile::encodeName(path).constData()))
    {
    }
    ~ZipPackage()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // One part of the package, or nothing when it is missing, damaged or too large.
    bool read(const QString& name, QByteArray* bytes)
    {
        // Cleared first, so a failed read leaves no partial bytes.
        bytes->clear();
        // 2: names compared without regard to case, as the package's readers do.
        if (!m_zip || unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        unz_file_info64 info{};
        // The declared size is checked before anything is inflated, so a part declaring too much
        // is refused at once.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > quint64(XlsxSheetReader::MaxPartBytes))
            return false;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        char buffer[65536];
        int got = 0;
        // A result of 0 means the end and a negative result an error; either ends the loop.
        while ((got = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
            // The size the directory gives is not trusted: the reading stops at the limit.
            if (bytes->size() + got > XlsxSheetReader::MaxPartBytes) {
                // -1 marks the overflow, so the result below is false.
                got = -1;
                break;
            }
            bytes->append(buffer, got);
        }
        // The checksum is checked on closing.
        const bool intact = unzCloseCurrentFile(m_zip) == UNZ_OK;
        // Only a read that reached the end and whose close found the checksum good succeeds.
        return got == 0 && intact;
    }

private:
    unzFile m_zip;
};

// The text of an element with runs of text inside (a shared string, an inline string):
// every <t> below it, phonetic hints (<rPh>) left out. The reader stands on its start.
QString runText(QXmlStreamReader& xml)
{
    QString text;
    const QStringView element = xml.name();
    // The element's name is copied, since the reader's view of it changes as the reader moves on.
    const QString end = element.toString();
    // A depth count, so <t> anywhere under a phonetic hint is skipped. Runs join:
    // <r><t>ab</t></r><r><t>c</t></r> gives abc.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // Each <si> is one entry in order, so a cell's index picks the entry at that position.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(runText(xml));
    }
    return strings;
}

// The first sheet's part: the workbook names its sheets in order, its relations their parts.
QString firstSheetPart(ZipPackage& zip)
{
    // Used whenever the workbook or its relations cannot be read, or no relation names the first
    // sheet's part.
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    QByteArray workbook;
    QByteArray relations;
    if (!zip.read(QStringLiteral("xl/workbook.xml"), &workbook) ||
        !zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), &relations))
        return fallback;
    QString firstId;
    QXmlStreamReader book(workbook);
    while (!book.atEnd() && firstId.isEmpty()) {
        if (book.readNext() == QXmlStreamReader::StartElement &&
            book.name() == QLatin1String("sheet")) {
            // The first <sheet> element's id attribute, compared by its local name; the loop stops
            // once it is set.
            for (const QXmlStreamAttribute& attribute : book.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    firstId = attribute.value().toString();
            }
        }
    }
    QXmlStreamReader rels(relations);
    while (!rels.atEnd()) {
        if (rels.readNext() != QXmlStreamReader::StartElement ||
            rels.name() != QLatin1String("Relationship"))
            continue;
        if (rels.attributes().value(QLatin1String("Id")) != firstId)
            continue;
        // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml", and
        // "/xl/worksheets/sheet2.xml" also becomes "xl/worksheets/sheet2.xml".
        QString target = rels.attributes().value(QLatin1String("Target")).toString();
        // Relative to xl/, or absolute from the package's root.
        if (target.startsWith(QLatin1Char('/')))
            target.remove(0, 1);
        else
            target.prepend(QStringLiteral("xl/"));
        // Only a worksheet inside the package: nothing the file names can point elsewhere.
        if (target.contains(QStringLiteral("..")))
            return fallback;
        return target;
    }
    return fallback;
}

} // namespace

QString XlsxSheetReader::numberText(const QString& stored)
{
    bool ok = false;
    // A mobile number stored as a number, 13800138000, comes back as "13800138000" rather than in
    // exponent form; text that is not a number is returned trimmed.
    const double value = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return stored.trimmed();
    // The bound keeps the value within qint64 and within the integers a double holds exactly.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits print a stored 0.1 as "0.1", not its binary remainder.
    return QString::number(value, 'g', 15);
}

int XlsxSheetReader::columnOf(const QString& reference)
{
    // Letters are read in base 26 with A as 1, and the result is made 0-based. "B3" gives 1, and
    // "AA10" gives 26. Reading stops at the first non-letter, and more than three letters, or none
    // at all, give -1.
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            column = column * 26 + (u - 'A' + 1);
        else if (u >= 'a' && u <= 'z')
            column = column * 26 + (u - 'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

bool XlsxSheetReader::read(const QString& path, QList<QStringList>* rows, QString* error)
{
    // The rows start empty on every call.
    rows->clear();
    ZipPackage zip(path);
    if (!zip.isOpen()) {
        *error = QStringLiteral("无法打开该文件，它不是有效的 .xlsx 工作簿");
        return false;
    }
    QByteArray stringsPart;
    // A workbook of numbers only has no shared strings.
    const QStringList strings = zip.read(QStringLiteral("xl/sharedStrings.xml"), &stringsPart)
                                    ? sharedStrings(stringsPart)
                                    : QStringList();
    QByteArray sheet;
    // Without a named first sheet, the conventional sheet1 part is tried.
    if (!zip.read(firstSheetPart(zip), &sheet)) {
        *error = QStringLiteral("工作簿中没有可读取的工作表");
        return false;
    }

    QXmlStreamReader xml(sheet);
    int rowNumber = 0;
    // Points into rows and stays null until the first <row>, so cells before any row are skipped.
    // Rows are appended only when a new <row> starts, just before the pointer is taken again.
    QStringList* row = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // The row's r is kept only when it moves forward; otherwise, or when it is missing,
            // the next number is used. Rows r="1" and r="4" leave two empty rows between them, so
            // the list index is the row number minus one.
            rowNumber = ok && number > rowNumber ? number : rowNumber + 1;
            // The limit is checked before the missing rows are appended.
            if (rowNumber > MaxRows) {
                *error = QStringLiteral("工作表超过 %1 行").arg(MaxRows);
                return false;
            }
            while (rows->size() < rowNumber)
                rows->append(QStringList());
            row = &rows->last();
            continue;
        }
        if (xml.name() != QLatin1String("c") || !row)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attributes.value(QLatin1String("t")).toString();
        int column = columnOf(attributes.value(QLatin1String("r")).toString());
        // A cell without a usable reference goes right after the row's last cell.
        if (column < 0)
            column = int(row->size());
        QString value;
        if (type == QLatin1String("inlineStr")) {
            // <c t="inlineStr"><is><t>…</t></is></c>
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    value = runText(xml);
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
        } else {
            QString stored;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    stored = xml.readElementText();
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = stored.toInt(&ok);
                // A shared-string index that does not parse, or falls outside the list, gives an
                // empty cell.
                value = ok && index >= 0 && index < strings.size() ? strings.at(index) : QString();
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                value = numberText(stored);
            } else {
                // str (a formula's text), b (0 or 1), e (an error such as #N/A)
                value = stored;
            }
        }
        // The cell's element has been read through already; only its value is dropped. Zero-based
        // column 1000 is still kept.
        if (column > 1000)
            continue;
        // Padded with empty cells up to the column, so a cell lands at its place; a later cell
        // with the same reference overwrites it.
        while (row->size() <= column)
            row->append(QString());
        (*row)[column] = value;
    }
    // An XML error anywhere in the sheet fails the whole read.
    if (xml.hasError()) {
        *error = QStringLiteral("工作表内容有误，无法读取");
        return false;
    }
    return true;
}
