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

    static bool fill(DemoDatabase& database);
};
