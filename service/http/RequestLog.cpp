#include "http/RequestLog.h"

#include <QDateTime>

#include <atomic>
#include <cstdio>

namespace {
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

namespace {

// Characters that could cut, merge or disguise a log line, or hide what follows them:
// C0 and C1 controls, DEL, the Unicode line and paragraph separators, spaces other than the
// plain one (they look like one), and the invisible format characters, among them the
// bidirectional controls (U+200E/U+200F, U+061C, U+202A-U+202E, U+2066-U+2069).
bool hidden(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    if (c < 0x7f)
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString escapeUnit(char16_t c)
{
    return QStringLiteral("\\x%1").arg(uint(c), c > 0xff ? 4 : 2, 16, QLatin1Char('0'));
}

} // namespace

QString RequestLog::escaped(const QString& value)
{
    QString out;
    out.reserve(qMin(value.size(), MaxValueChars) + 8);
    qsizetype i = 0;
    for (; i < value.size() && out.size() < MaxValueChars; ++i) {
        const char16_t c = value.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < value.size() &&
                          QChar::isLowSurrogate(value.at(i + 1).unicode());
        if (pair) {
            const char16_t low = value.at(i + 1).unicode();
            if (hidden(QChar::surrogateToUcs4(c, low)))
                out += escapeUnit(c) + escapeUnit(low);
            else
                out += value.mid(i, 2);
            ++i;
        } else if (c == u'\\' || c == u'"') {
            // The backslash and the quote are escaped too, so that an escape or a closing
            // quote in the log always comes from here.
            out += QLatin1Char('\\') + QChar(c);
        } else if (hidden(c)) {
            out += escapeUnit(c);
        } else {
            out += QChar(c);
        }
    }
    if (i < value.size())
        out += QStringLiteral("...");
    // A value holding spaces is quoted, so it cannot pass for further fields of the line.
    if (out.isEmpty() || out.contains(QLatin1Char(' ')) || out == QLatin1String("-"))
        return QLatin1Char('"') + out + QLatin1Char('"');
    return out;
}

void RequestLog::write(const QString& where, const QString& what, const QString& account,
                       const QString& outcome)
{
    if (!g_enabled)
        return;
    std::fputs(line(where, what, account, outcome).toUtf8().constData(), stderr);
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
