#include "shell/RememberedAccount.h"

#include "shell/ProfileFile.h"
#include "shell/SettingsFile.h"

QString RememberedAccount::load()
{
    return ProfileFile::load(SettingsFile::settingsPath()).value(section(), key());
}

bool RememberedAccount::store(const QString& account)
{
    const QString path = SettingsFile::settingsPath();
    ProfileFile file = ProfileFile::load(path);
    if (file.contains(section(), key()) && file.value(section(), key()) == account)
        return true;
    file.setValue(section(), key(), account);
    return file.save(path);
}
