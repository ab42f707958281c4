#pragma once

#include <QString>

// The folder the file dialogs open in: the one a file was last chosen in, kept in the user's
// settings (Vardelo/dialogs.ini under the user's configuration folder), else the documents
// folder.
class RecentFolder
{
public:
    static QString folder();
    // The suggested file name placed in that folder.
    static QString suggest(const QString& fileName);
    // Keeps the folder of a chosen file for the next dialog.
    static void remember(const QString& filePath);
    static QString settingsPath();
};
