/*
 * Creates the application, names it, and installs Qt's translations for the system locale before
 * parsing options. It then hands start-up to AppStartup, passing whether --demo was given, and
 * runs the event loop.
 */
#include "app/AppStartup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>

int main(int argc, char** argv)
{
    // No OpenGL here: the web tools run in their own program (vardelo-toolbrowser).
    QApplication app(argc, argv);
    AppStartup::nameApplication();
    AppStartup::translateQtTexts(QLocale::system());
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Vardelo 便民缴费客户端"));
    options.addHelpOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Start the demo service installed with the client on free loopback ports "
                       "(data in the user's data folder), log in against it, and stop it on "
                       "exit."));
    options.addOption(demo);
    // process() ends the program on --help or on an unknown option, before any window is created.
    options.process(app);
    AppStartup startup;
    startup.start(options.isSet(demo));
    return app.exec();
}
