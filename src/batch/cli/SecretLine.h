#pragma once

#include <QString>

#include <optional>

// One line of standard input, read without echo when standard input is a terminal (the
// prompt then goes to standard error). Passwords come this way, never as arguments, so
// they never show in the process list or the shell's history.
class SecretLine
{
public:
    // The line without its line break; nothing at the end of the input.
    static std::optional<QString> read(const QString& prompt);
};
