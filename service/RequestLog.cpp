#include "RequestLog.h"

#include <QDateTime>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_enabled{true};
}

void RequestLog::setEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool RequestLog::enabled()
{
    return g_enabled;
}

void RequestLog::write(const QString& where, const QString& what, const QString& account,
                       const QString& outcome)
{
    if (!g_enabled)
        return;
    // Keep the line on one line whatever the client sent.
    auto clean = [](QString text) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.left(120);
    };
    const QString line = QStringLiteral("%1 [%2] %3 account=%4 outcome=%5\n")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                  where, clean(what), account.isEmpty() ? QStringLiteral("-") : clean(account),
                                  clean(outcome));
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
