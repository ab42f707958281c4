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

    // The line write() prints, newline included.
    static QString line(const QString& where, const QString& what, const QString& account,
                        const QString& outcome);
    // A value as logged: control characters (NUL, CR, LF, ESC, ...) and backslashes written
    // as escapes, so no client text can cut, merge or forge a line; at most 120 characters.
    static QString escaped(const QString& value);
};
