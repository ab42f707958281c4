/*
 * Finds the program's read-only files by looking first in the program's own folder and then in the
 * share folder one level above it.
 */
#include "base/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList ProgramFiles::folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    // cleanPath folds the ".." away, so <prefix>/bin/../share/… becomes <prefix>/share/….
    return {program, QDir::cleanPath(program + QStringLiteral("/../share/vardelo"))};
}

QString ProgramFiles::locate(const QString& relativePath)
{
    const QStringList candidates = folders();
    for (const QString& folder : candidates) {
        // The relative path is joined as it stands, so it may name a file inside a subfolder.
        const QString path = folder + QLatin1Char('/') + relativePath;
        if (QFileInfo::exists(path))
            return path;
    }
    // When no folder holds the file, the path in the first folder is returned anyway, so any later
    // open fails there.
    return candidates.constFirst() + QLatin1Char('/') + relativePath;
}
