#pragma once

#include <QString>

// The account name of the last successful login, kept in the user's settings file
// (SettingsFile::settingsPath(), section "login", key "account") so the next start can put
// it into the account box. Only the name: no password is ever stored. Deleting the key (or
// the file) forgets it.
class RememberedAccount
{
public:
    static QString section() { return QStringLiteral("login"); }
    static QString key() { return QStringLiteral("account"); }

    // Empty when none is remembered.
    static QString load();
    // Replaces the remembered name; the file is written only when the name changes. False
    // when it cannot be written.
    static bool store(const QString& account);
};
