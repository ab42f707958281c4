/*
 * Reads and writes the six appearance colours, stored under short keys such as bt and xq in one
 * INI section, mapping each key to a field of AppearanceColours. Reading walks a list of files in
 * order and takes each key from the first file that holds it, parsing the leading number of its
 * value. Writing changes only those six keys in one file through ProfileFile. Program files are
 * found under the folder given to setProgramFolder, or through ProgramFiles when none is set.
 */
#include "account/core/SettingsFile.h"

#include "account/core/ProfileFile.h"
#include "base/ProgramFiles.h"

#include <QStandardPaths>

#include <utility>

namespace {

QString& folderOverride()
{
    // A function-local static shared by every caller; empty means no folder was set.
    static QString folder;
    return folder;
}

} // namespace

QStringList AppearanceColours::keys()
{
    return {QStringLiteral("bt"),    QStringLiteral("btwb"), QStringLiteral("bxnr"),
            QStringLiteral("tsshu"), QStringLiteral("yhm"),  QStringLiteral("xq")};
}

quint32 AppearanceColours::value(const QString& key) const
{
    if (key == QStringLiteral("bt"))
        return headerBackground;
    if (key == QStringLiteral("btwb"))
        return headerText;
    if (key == QStringLiteral("bxnr"))
        return bodyText;
    if (key == QStringLiteral("tsshu"))
        return highlightText;
    if (key == QStringLiteral("yhm"))
        return userName;
    // Any key other than the first five reads as mood, an unknown key included.
    return mood;
}

void AppearanceColours::setValue(const QString& key, quint32 value)
{
    if (key == QStringLiteral("bt"))
        headerBackground = value;
    else if (key == QStringLiteral("btwb"))
        headerText = value;
    else if (key == QStringLiteral("bxnr"))
        bodyText = value;
    else if (key == QStringLiteral("tsshu"))
        highlightText = value;
    else if (key == QStringLiteral("yhm"))
        userName = value;
    else if (key == QStringLiteral("xq"))
        mood = value;
}

QString SettingsFile::programFolder()
{
    return folderOverride();
}

void SettingsFile::setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString SettingsFile::settingsPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // No home folder: no user file (reads give the program's files, saving fails).
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/配置.ini");
}

namespace {

QString programFile(const QString& relativePath)
{
    if (!folderOverride().isEmpty())
        return folderOverride() + QLatin1Char('/') + relativePath;
    return ProgramFiles::locate(relativePath);
}

} // namespace

QString SettingsFile::programSettingsPath()
{
    return programFile(QStringLiteral("configure/配置.ini"));
}

QString SettingsFile::defaultsPath()
{
    return programFile(QStringLiteral("configure/配置1.ini"));
}

quint32 SettingsFile::leadingNumber(const QString& text)
{
    qsizetype i = 0;
    // Only spaces and tabs are skipped, and digits stop at the first other character, so "12 ;
    // note" reads as 12 and text without digits reads as 0.
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    quint32 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = value * 10 + quint32(text.at(i).unicode() - '0'); // wraps like the 32-bit original
    // A minus sign negates modulo 2^32, so "-1" gives 4294967295.
    return negative ? quint32(0) - value : value;
}

AppearanceColours SettingsFile::read(const QString& path)
{
    return read(QStringList{path});
}

AppearanceColours SettingsFile::read(const QStringList& paths)
{
    QList<ProfileFile> files;
    for (const QString& path : paths)
        files.append(ProfileFile::load(path));
    AppearanceColours colours;
    // Each key is looked up on its own, so one file can supply some keys and a later file the
    // rest; a key found in no file keeps the default AppearanceColours value.
    for (const QString& key : AppearanceColours::keys()) {
        for (const ProfileFile& file : std::as_const(files)) {
            // Presence decides, not content: an empty value in an earlier file still wins and
            // reads as 0.
            if (file.contains(section(), key)) {
                colours.setValue(key, leadingNumber(file.value(section(), key)));
                break;
            }
        }
    }
    return colours;
}

bool SettingsFile::write(const QString& path, const AppearanceColours& colours)
{
    // Loading first keeps the rest of the file; an absent file starts empty and save creates it.
    ProfileFile file = ProfileFile::load(path);
    for (const QString& key : AppearanceColours::keys())
        file.setValue(section(), key, QString::number(colours.value(key)));
    return file.save(path);
}
