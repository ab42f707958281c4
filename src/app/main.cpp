#include "shell/AppStartup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardelo"));
    AppStartup startup;
    startup.start();
    return app.exec();
}
