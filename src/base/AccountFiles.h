#pragma once

#include <QString>

// Where the program keeps a file of its own for one account (recent numbers, the order
// journal): a folder under the user's application data, named by a hash of the account name
// so the name itself never becomes part of a path.
class AccountFiles
{
public:
    // <AppDataLocation>/<folder>/<hash of the account><suffix>
    static QString fileOf(const QString& folder, const QString& account, const QString& suffix);
};
