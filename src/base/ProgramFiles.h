#pragma once

#include <QString>
#include <QStringList>

// Where the program's own read-only files are (the button skins, the defaults file): the
// program's folder in the build tree, or share/vardelo beside the bin/ folder of an
// installed program (/usr/bin/vardelo reads /usr/share/vardelo).
class ProgramFiles
{
public:
    // The folders looked in, in this order.
    static QStringList folders();
    // The first of folders() that holds the relative path; the program's folder when none
    // does (so a missing file is reported where it was first looked for).
    static QString locate(const QString& relativePath);
};
