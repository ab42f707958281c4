#include "shell/AppStartup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The web tool browser (Qt WebEngine, loaded with the first tool) shares OpenGL
    // contexts with the windows; this must be said before the application exists.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardelo"));
    // The menu entry and icon installed with the program (packaging/).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vardelo.Vardelo"));
    AppStartup startup;
    startup.start();
    return app.exec();
}
