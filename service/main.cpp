// vardelo-service: the demo service for running the client on one machine.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeCompletion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Writes one line to stderr in the local 8-bit encoding.
void say(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// Reads a port option as an unsigned number in the range 0 to 65535. For example, "70000" or "abc"
// is reported and gives false, while "0" is accepted and stands for any free port.
bool portOption(const QCommandLineParser& parser, const QString& name, quint16* port)
{
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    if (!ok || value > 65535) {
        say(QStringLiteral("invalid --%1: %2").arg(name, parser.value(name)));
        return false;
    }
    *port = static_cast<quint16>(value);
    return true;
}

// What to do when a port cannot be opened: the option that moves it and, for the ports the
// client reaches, the setting that points the client there.
QString portAdvice(const QString& role, quint16 port)
{
    const QString option = QStringLiteral("--%1-port").arg(role);
    // Any role other than service or file falls to the outside port's setting.
    const QString client = role == QLatin1String("service") ? QStringLiteral("VARDELO_SERVICE_URL")
                           : role == QLatin1String("file")  ? QStringLiteral("VARDELO_FILE_URL")
                                                            : QStringLiteral("VARDELO_MOBINFO_URL");
    // Port 0 is left out because it picks a free port. For the file port's default of 222, the
    // advice suggests 2222.
    if (port != 0 && port < 1024)
        return QStringLiteral("port %1 is below 1024 and needs root or CAP_NET_BIND_SERVICE: "
                              "start with e.g. %2 %3 (0 picks a free port) and point the client "
                              "there with %4")
            .arg(QString::number(port), option, QString::number(port + 2000), client);
    return QStringLiteral("port %1 is taken or not allowed: start with another %2 (0 picks a "
                          "free port) and point the client there with %3")
        .arg(QString::number(port), option, client);
}

} // namespace

// The order here is: parse and check the options, open the ports, open or seed the data, start the
// recharge answers, and then run the event loop. Bad options end with exit code 2, and a port or
// data failure ends with 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vardelo"));
    QCoreApplication::setApplicationName(QStringLiteral("vardelo-service"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.35"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Demo service for the Vardelo client: service scripts, avatar file server and the "
        "outside lookup stand-ins, with its data in SQLite."));
    parser.addHelpOption();
    parser.addVersionOption();
    // AppDataLocation is built from the organization and application names, which is why those
    // names are set above before this path is taken.
    const QString defaultData =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("demo.sqlite"));
    parser.addOptions({
        {QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
         QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("service-port"),
         QStringLiteral("Port of the service scripts (default 9523; 0 = any free port)."),
         QStringLiteral("port"), QStringLiteral("9523")},
        {QStringLiteral("file-port"),
         QStringLiteral("Port of the avatar file server (default 222; 0 = any free port)."),
         QStringLiteral("port"), QStringLiteral("222")},
        {QStringLiteral("outside-port"),
         QStringLiteral("Port of the mobile-number and QQ portrait stand-ins (default 9524; 0 = "
                        "any free port)."),
         QStringLiteral("port"), QStringLiteral("9524")},
        {QStringLiteral("data"),
         QStringLiteral("SQLite file holding the demo data (default %1).").arg(defaultData),
         QStringLiteral("file"), defaultData},
        {QStringLiteral("reset"), QStringLiteral("Drop all data and seed the demo accounts anew.")},
        {QStringLiteral("quiet"), QStringLiteral("Do not log requests.")},
        {QStringLiteral("answer-after"),
         QStringLiteral("Milliseconds after which a recharge order is answered: \"成功\", or "
                        "\"失败\" for a number ending in 4444 (default %1).")
             .arg(RechargeCompletion::DefaultDelay.count()),
         QStringLiteral("ms"), QString::number(RechargeCompletion::DefaultDelay.count())},
    });
    // On --help, --version or an unknown option, process() prints its text and ends the program.
    parser.process(app);

    // QHostAddress parses only literal addresses, so a host name such as "localhost" gives a null
    // address and is refused.
    const QHostAddress host(parser.value(QStringLiteral("host")));
    if (host.isNull()) {
        say(QStringLiteral("invalid --host: %1").arg(parser.value(QStringLiteral("host"))));
        return 2;
    }
    quint16 servicePort = 0;
    quint16 filePort = 0;
    quint16 outsidePort = 0;
    // The checks stop at the first bad port, so only that one is reported.
    if (!portOption(parser, QStringLiteral("service-port"), &servicePort) ||
        !portOption(parser, QStringLiteral("file-port"), &filePort) ||
        !portOption(parser, QStringLiteral("outside-port"), &outsidePort))
        return 2;
    RequestLog::setEnabled(!parser.isSet(QStringLiteral("quiet")));
    bool delayOk = false;
    const qint64 answerAfter = parser.value(QStringLiteral("answer-after")).toLongLong(&delayOk);
    // Accepts from 0 up to one day in milliseconds (86,400,000).
    if (!delayOk || answerAfter < 0 || answerAfter > 24LL * 3600 * 1000) {
        say(QStringLiteral("invalid --answer-after: %1")
                .arg(parser.value(QStringLiteral("answer-after"))));
        return 2;
    }

    // The ports first, so that a port that cannot be opened is reported at once, before
    // the data file is opened (and perhaps seeded). Nothing is served before the event loop
    // runs.
    DemoDatabase database;
    DemoServer server(&database);
    if (!server.listen(host, servicePort, filePort, outsidePort)) {
        say(server.errorString());
        const QString role = server.failedRole();
        // The port in the advice is the one asked for, so a 0 shows up there as 0.
        say(portAdvice(role, role == QLatin1String("service") ? servicePort
                             : role == QLatin1String("file")  ? filePort
                                                              : outsidePort));
        return 1;
    }

    const QString dataPath = parser.value(QStringLiteral("data"));
    if (!DemoSeed::open(database, dataPath, parser.isSet(QStringLiteral("reset")))) {
        // Falls back to a general message when the database reports no error text of its own.
        const QString why = database.errorString().isEmpty()
                                ? QStringLiteral("writing the demo data failed")
                                : database.errorString();
        say(QStringLiteral("cannot open the data file %1: %2").arg(dataPath, why));
        return 1;
    }

    RechargeCompletion completion(&database, std::chrono::milliseconds(answerAfter));
    // Each order placed wakes the completion so that it can schedule an answer. The lambda holds
    // completion by reference, which stays valid while main's locals live, and app.exec() runs
    // within that time.
    database.setOrderPlacedHook([&completion] { completion.wake(); });
    DemoServer::logOrderAnswers(&completion);
    // Woken once here as well, without waiting for a new order to be placed.
    completion.wake();

    // The addresses printed use the ports actually bound, so a 0 option shows the port that was
    // picked.
    const QString origin = QStringLiteral("http://%1:").arg(host.toString());
    say(QStringLiteral("vardelo-service: data %1").arg(dataPath));
    say(QStringLiteral("  service  %1%2/").arg(origin).arg(server.servicePort()));
    say(QStringLiteral("  files    %1%2/").arg(origin).arg(server.filePort()));
    say(QStringLiteral("  outside  %1%2").arg(origin).arg(server.outsidePort()));
    return app.exec();
}
