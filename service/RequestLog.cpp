/*
 * Formats and prints one stderr line per request, passing each value through escaped() so that it
 * stays on one line and stays short. write() builds its text with line() and does nothing while
 * the process-wide flag that setEnabled() sets and enabled() reads is off.
 */
#include "RequestLog.h"

#include <QDateTime>

#include <atomic>
#include <cstdio>

namespace {
// Atomic, so the flag can be set on one thread and read on another. Logging starts on.
std::atomic<bool> g_enabled{true};
constexpr qsizetype MaxValueChars = 120;
} // namespace

void RequestLog::setEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool RequestLog::enabled()
{
    return g_enabled;
}

QString RequestLog::escaped(const QString& value)
{
    QString out;
    out.reserve(qMin(value.size(), MaxValueChars) + 8);
    qsizetype i = 0;
    // The limit is checked before each character, so the last escape can push the output a few
    // characters past MaxValueChars: one added at 119 characters ends at 121, 123 or 125.
    for (; i < value.size() && out.size() < MaxValueChars; ++i) {
        const char16_t c = value.at(i).unicode();
        // C0 and C1 controls, DEL, the Unicode line and paragraph separators, and the
        // backslash itself (so that an escape in the log always comes from here).
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (control)
            out += QStringLiteral("\\x%1").arg(uint(c), c > 0xff ? 4 : 2, 16, QLatin1Char('0'));
        else
            out += value.at(i);
    }
    // Characters left unread mean the value was cut, and the trailing dots show it.
    if (i < value.size())
        out += QStringLiteral("...");
    return out;
}

void RequestLog::write(const QString& where, const QString& what, const QString& account,
                       const QString& outcome)
{
    if (!g_enabled)
        return;
    std::fputs(line(where, what, account, outcome).toUtf8().constData(), stderr);
    // Flushed at once so each line reaches stderr as soon as it is written.
    std::fflush(stderr);
}

QString RequestLog::line(const QString& where, const QString& what, const QString& account,
                         const QString& outcome)
{
    return QStringLiteral("%1 [%2] %3 account=%4 outcome=%5\n")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             escaped(where), escaped(what),
             account.isEmpty() ? QStringLiteral("-") : escaped(account), escaped(outcome));
}
