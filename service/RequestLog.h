#pragma once

#include <QString>

// One line per request on stderr: port role, script or path, account, outcome.
// Never given passwords: callers pass only names and outcomes.
class RequestLog
{
public:
    static void setEnabled(bool enabled);
    static bool enabled();
    static void write(const QString& where, const QString& what, const QString& account,
                      const QString& outcome);
};
