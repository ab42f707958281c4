#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <functional>

// The client's end of the tool browser, a program of its own (vardelo-toolbrowser) so that
// Qt WebEngine and OpenGL are never mapped into the client. The program is started with the
// first tool and told over its standard input which pages to show (ToolBrowserController
// has the commands); it ends when told to (close(), the account's logout), with this
// object, or by itself when its window is closed. Nobody waits for it to end: the end of its
// input asks it to, and one that is still there after EndGrace is killed. Whatever happens
// to it, the client carries on: failed() says why it is gone.
class ToolBrowserHost : public QObject
{
    Q_OBJECT
public:
    // Tests: what open() does instead of talking to the program.
    using Opener = std::function<void(const QUrl& startPage, const QUrl& toolPage)>;

    // toolsOrigin: the only origin whose tool pages the browser is asked to show.
    // How long a program told to end may take before it is killed.
    static constexpr int EndGrace = 3000; // ms

    explicit ToolBrowserHost(const QString& toolsOrigin, QObject* parent = nullptr);
    ~ToolBrowserHost() override; // ends the program (close())

    // A new tool window that loads startPage, then toolPage, replacing the one shown before;
    // starts the program when it is not running. False (errorString() says why) when either
    // address is not a tool page of the origin or the program is missing.
    bool open(const QUrl& startPage, const QUrl& toolPage);
    QString errorString() const { return m_error; }

    bool isRunning() const;
    qint64 processId() const;
    // Ends the program and its window, without waiting for it; the next open() starts it
    // again.
    void close();

    // The program to start; by default programPath().
    void setProgram(const QString& path) { m_program = path; }
    // vardelo-toolbrowser beside the client (for the tests, in bin/ beside tests/); empty
    // when there is none.
    static QString programPath();

    static void setOpenerForTests(Opener opener);

Q_SIGNALS:
    // The program could not be started or ended other than by its window being closed.
    void failed(const QString& message);
    // The browser finished loading a page (ok false: it failed).
    void pageLoaded(bool ok, const QUrl& address, const QString& title);

private:
    bool start();
    void readReports();
    void ended(int exitCode, QProcess::ExitStatus status);

    QString m_origin;
    QString m_program;
    QProcess* m_process = nullptr;
    QByteArray m_pending;
    QString m_error;
};
