/*
 * Loads and saves the remembered account name in the settings file, writing only when it differs.
 */
#include "session/core/RememberedAccount.h"

#include "account/core/ProfileFile.h"
#include "account/core/SettingsFile.h"

QString RememberedAccount::load()
{
    return ProfileFile::load(SettingsFile::settingsPath()).value(section(), key());
}

bool RememberedAccount::store(const QString& account)
{
    const QString path = SettingsFile::settingsPath();
    ProfileFile file = ProfileFile::load(path);
    // Checking contains first means a missing key is always written, whatever value returns for
    // it.
    if (file.contains(section(), key()) && file.value(section(), key()) == account)
        return true;
    file.setValue(section(), key(), account);
    return file.save(path);
}
