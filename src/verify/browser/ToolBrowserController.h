#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QSocketNotifier;
class QUrl;
class ToolBrowserWindow;

// The tool browser program's side of its pipe to the client. Commands, one a line:
//   open <start page> <tool page>   a new window that loads the start page, then the tool's
//                                   page, replacing the window shown before
// Reports, one a line:
//   loaded <1|0> <address> <title>  a page finished loading (1) or failed (0)
//   refused <reason>                a command was not carried out
// Only tool pages of the origin it was started for are shown (ToolPageTable::isToolPage).
class ToolBrowserController : public QObject
{
    Q_OBJECT
public:
    // Longest command line; a longer one is refused.
    static constexpr qsizetype MaxLineBytes = 8192;

    ToolBrowserController(const QString& origin, QIODevice* reports, QObject* parent = nullptr);
    ~ToolBrowserController() override;

    // Reads commands from the file descriptor (the program's standard input) as they come.
    void listen(int fd);
    // Carries out one command line (without its line end); false when it is refused.
    bool handleLine(const QByteArray& line);

    ToolBrowserWindow* window() const;

Q_SIGNALS:
    // The client closed its end of the pipe (it exited or wants the browser gone).
    void inputClosed();

private:
    void readInput();
    void open(const QUrl& startPage, const QUrl& toolPage);
    void report(const QByteArray& line);

    QString m_origin;
    QIODevice* m_reports;
    QSocketNotifier* m_notifier = nullptr;
    int m_fd = -1;
    QByteArray m_pending;
    bool m_skipping = false; // inside an over-long line, up to its end
    QPointer<ToolBrowserWindow> m_window;
};
