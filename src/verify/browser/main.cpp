// vardelo-toolbrowser: the web tool window in a process of its own, so that the client never
// maps Qt WebEngine or OpenGL. The client starts it with the first tool:
//   vardelo-toolbrowser --origin <tools origin>
// and sends it commands on its standard input (ToolBrowserController). The program ends
// when the client closes the pipe (also when the client dies) or the user closes the window.
#include "ToolBrowserController.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // WebEngine's sandbox refuses to run as root; only then is it switched off (an explicit
    // setting of the variable is left alone).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // WebEngine draws through OpenGL contexts shared with the windows; said before the
    // application exists.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardelo"));

    const QStringList arguments = QApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--origin"));
    if (at < 0 || at + 1 >= arguments.size()) {
        std::fputs("usage: vardelo-toolbrowser --origin <tools origin>\n", stderr);
        return 2;
    }
    QFile reports;
    if (!reports.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;
    ToolBrowserController controller(arguments.at(at + 1), &reports);
    QObject::connect(&controller, &ToolBrowserController::inputClosed, &app, &QApplication::quit);
    controller.listen(STDIN_FILENO);
    return app.exec();
}
