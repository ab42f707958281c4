/*
 * Reads one secret line from standard input byte by byte and decodes it as UTF-8, turning terminal
 * echo off through the scoped EchoOff only when standard input is a terminal.
 */
#include "SecretLine.h"

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Turns the terminal's echo off for its lifetime, and back on after.
class EchoOff
{
public:
    EchoOff()
    {
        // When the attributes cannot be read, m_active stays false and the destructor restores
        // nothing.
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

} // namespace

std::optional<QString> SecretLine::read(const QString& prompt)
{
    const bool terminal = isatty(STDIN_FILENO) == 1;
    std::optional<EchoOff> echoOff;
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        echoOff.emplace();
    }
    std::string line;
    bool ended = false;
    for (;;) {
        const int c = std::fgetc(stdin);
        if (c == EOF) {
            ended = true;
            break;
        }
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    if (terminal) {
        echoOff.reset();
        // The user's Enter was not echoed, so the line break is written here.
        std::fputc('\n', stderr);
    }
    // End of input with no bytes means no line at all; a last line without a line break is still
    // returned.
    if (ended && line.empty())
        return std::nullopt;
    // Drops the carriage return of a CRLF line ending.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
    // The bytes go; only the returned text holds the secret.
    std::fill(line.begin(), line.end(), '\0');
    return text;
}
