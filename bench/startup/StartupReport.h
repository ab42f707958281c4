#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>

// What the children of bench_startup print on standard output, one line:
//   "shown <steady clock ns> peak <VmHWM kB> mapped <libraries of the forbidden kinds>"
namespace StartupReport {

// Nanoseconds of std::chrono::steady_clock (CLOCK_MONOTONIC, the same in every process).
qint64 nowNs();
// The process's peak resident memory so far, kB (/proc/self/status VmHWM).
qint64 peakKb();
// Mapped libraries of Qt WebEngine or an OpenGL implementation, comma-separated ("-": none).
QByteArray glAndWebEngineMapped();
// Prints the line with shownNs and the figures now.
void print(qint64 shownNs);
// Calls then() (queued) after widget's first paint; then's result is the exit code after the
// line is printed with the time of that paint.
void whenPainted(QWidget* widget, std::function<int()> then);

} // namespace StartupReport
