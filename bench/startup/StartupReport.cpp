/*
 * Each child reports through whenPainted, which attaches a PaintWatch owned by the widget. On the
 * widget's first paint, the watch takes the steady-clock time. It then queues the callback on the
 * application, so the callback runs only after that paint event has returned. print then writes
 * the paint time, together with VmHWM and the mapped libraries as they stand once the callback is
 * done. Last, the callback's result becomes the process exit code.
 */
#include "StartupReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// Notes the first paint of a widget.
class PaintWatch : public QObject
{
public:
    // The widget is the parent, so the watch is deleted along with the widget.
    PaintWatch(QWidget* widget, std::function<int()> then)
        : QObject(widget), m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_seen means only the first paint starts the report; later paints pass through
        // untouched.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            const qint64 shown = StartupReport::nowNs();
            // The queued call keeps its own copy of the callback, so it never needs the watch
            // itself.
            auto then = m_then;
            // Peak and maps are read after then() returns, so the client's figures include the
            // sign-in, while shown stays the first-paint time.
            QTimer::singleShot(0, qApp, [shown, then] {
                const int code = then();
                StartupReport::print(shown);
                QCoreApplication::exit(code);
            });
        }
        // The event is not consumed, so the paint itself goes ahead.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<int()> m_then;
    bool m_seen = false;
};

} // namespace

qint64 StartupReport::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 StartupReport::peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line such as "VmHWM:   123456 kB", dropping the six-character prefix, trimming and
    // splitting on spaces gives "123456".
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray StartupReport::glAndWebEngineMapped()
{
    static const QRegularExpression kinds(
        QStringLiteral("libQt6WebEngine|libQt6OpenGL|libLLVM|_dri\\.so|libgallium|libglapi|"
                       "libGLX_mesa|libEGL_mesa"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "?";
    QList<QByteArray> found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // A line with no '/' is excluded by the contains check below. For
        // "/usr/lib/libEGL_mesa.so.0" the name is "libEGL_mesa.so.0", kept once even though
        // several segments map it.
        const QByteArray path = line.mid(line.indexOf('/'));
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (line.contains('/') && kinds.match(QString::fromLocal8Bit(path)).hasMatch() &&
            !found.contains(name))
            found.append(name);
    }
    return found.isEmpty() ? QByteArray("-") : found.join(',');
}

void StartupReport::print(qint64 shownNs)
{
    std::printf("shown %lld peak %lld mapped %s\n", static_cast<long long>(shownNs),
                static_cast<long long>(peakKb()), glAndWebEngineMapped().constData());
    // Output to a pipe is buffered, so it is flushed before the queued exit.
    std::fflush(stdout);
}

void StartupReport::whenPainted(QWidget* widget, std::function<int()> then)
{
    new PaintWatch(widget, std::move(then));
}
