#include "shell/AppStartup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // No OpenGL here: the web tools run in their own program (vardelo-toolbrowser).
    QApplication app(argc, argv);
    AppStartup::nameApplication();
    AppStartup startup;
    startup.start();
    return app.exec();
}
