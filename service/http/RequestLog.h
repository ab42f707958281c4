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
    // A value as logged: control and invisible format characters (NUL, CR, LF, ESC, the
    // bidirectional controls, ...), other spaces than the plain one, backslashes and quotes
    // written as escapes, at most 120 characters, and quoted when it holds a space (or is
    // empty or "-"), so that no client text can cut, merge, forge or reorder a line or pass
    // for one of its other fields.
    static QString escaped(const QString& value);
};
