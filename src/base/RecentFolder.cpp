#include "base/RecentFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString Key = QStringLiteral("fileDialogs/lastFolder");

} // namespace

QString RecentFolder::settingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vardelo/dialogs.ini"));
}

QString RecentFolder::folder()
{
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    const QString last = settings.value(Key).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // The documents folder where the user has one, the home folder otherwise (Qt names
    // ~/Documents even where it does not exist, and a dialog would then open elsewhere).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString RecentFolder::suggest(const QString& fileName)
{
    const QString start = folder();
    return start.isEmpty() ? fileName : QDir(start).filePath(fileName);
}

void RecentFolder::remember(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(Key, QFileInfo(filePath).absolutePath());
}
