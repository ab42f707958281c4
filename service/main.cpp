// vardelo-service: the demo service for running the client on one machine.

#include "DemoServer.h"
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

void say(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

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

} // namespace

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
    parser.process(app);

    const QHostAddress host(parser.value(QStringLiteral("host")));
    if (host.isNull()) {
        say(QStringLiteral("invalid --host: %1").arg(parser.value(QStringLiteral("host"))));
        return 2;
    }
    quint16 servicePort = 0;
    quint16 filePort = 0;
    quint16 outsidePort = 0;
    if (!portOption(parser, QStringLiteral("service-port"), &servicePort) ||
        !portOption(parser, QStringLiteral("file-port"), &filePort) ||
        !portOption(parser, QStringLiteral("outside-port"), &outsidePort))
        return 2;
    RequestLog::setEnabled(!parser.isSet(QStringLiteral("quiet")));
    bool delayOk = false;
    const qint64 answerAfter = parser.value(QStringLiteral("answer-after")).toLongLong(&delayOk);
    if (!delayOk || answerAfter < 0 || answerAfter > 24LL * 3600 * 1000) {
        say(QStringLiteral("invalid --answer-after: %1")
                .arg(parser.value(QStringLiteral("answer-after"))));
        return 2;
    }

    DemoDatabase database;
    const QString dataPath = parser.value(QStringLiteral("data"));
    if (!database.open(dataPath, parser.isSet(QStringLiteral("reset")))) {
        say(QStringLiteral("cannot open the data file %1: %2")
                .arg(dataPath, database.errorString()));
        return 1;
    }

    RechargeCompletion completion(&database, std::chrono::milliseconds(answerAfter));
    database.setOrderPlacedHook([&completion] { completion.wake(); });
    completion.wake();

    DemoServer server(&database);
    if (!server.listen(host, servicePort, filePort, outsidePort)) {
        say(server.errorString());
        if (filePort != 0 && filePort < 1024)
            say(QStringLiteral("ports below 1024 need extra rights; try --file-port 2222 and point "
                               "the client's file URL there"));
        return 1;
    }

    const QString origin = QStringLiteral("http://%1:").arg(host.toString());
    say(QStringLiteral("vardelo-service: data %1").arg(dataPath));
    say(QStringLiteral("  service  %1%2/").arg(origin).arg(server.servicePort()));
    say(QStringLiteral("  files    %1%2/").arg(origin).arg(server.filePort()));
    say(QStringLiteral("  outside  %1%2").arg(origin).arg(server.outsidePort()));
    return app.exec();
}
