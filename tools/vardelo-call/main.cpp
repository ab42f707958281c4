// vardelo-call SCRIPT [FIELD...]
//
// Sends one framed request to SCRIPT under the service base URL (VARDELO_SERVICE_URL, else
// the built-in default) through the program's own ServiceClient and prints the reply as
// UTF-8. Exit status: 0 when a reply came, 2 when it was empty (or the fields could not
// be sent), 1 on wrong usage.

#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppConfig.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 2 || args.at(1).isEmpty() || args.at(1) == QLatin1String("--help")) {
        err << "usage: vardelo-call SCRIPT [FIELD...]\n"
               "Posts the fields, framed and digested, to SCRIPT under VARDELO_SERVICE_URL\n"
               "and prints the reply. Exit 0 on a reply, 2 on an empty reply.\n";
        return 1;
    }

    const AppConfig config = AppConfig::fromEnvironment();
    HttpTransport transport;
    ServiceClient client(&transport, config.serviceBaseUrl);
    const ServiceReply reply = QCoro::waitFor(client.call(args.at(1), args.mid(2)));

    if (reply.refused) {
        err << "not sent: a field holds the field separator \"#<>#\"\n";
        return 2;
    }
    if (reply.empty()) {
        err << "no reply from " << config.serviceBaseUrl << args.at(1) << "\n";
        return 2;
    }
    const QByteArray out = reply.text.toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}
