#pragma once

#include <QString>

class DemoDatabase;

// The demo accounts written at first start: one per level (demo1 ... demo5), all sharing
// the login password and the pay password below.
class DemoSeed
{
public:
    static QString loginPassword() { return QStringLiteral("pass1234"); }
    static QString payPassword() { return QStringLiteral("pay123456"); }

    // Opens the data file (DemoDatabase::open) and, when it has no accounts yet, writes the
    // demo data; false with database.errorString() saying why when either fails.
    static bool open(DemoDatabase& database, const QString& path, bool reset = false);
    static bool fill(DemoDatabase& database);
};
