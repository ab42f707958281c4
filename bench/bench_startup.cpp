// Start-up time and peak memory of the client beside a bare Qt window, measured in the same
// run, reported as ratios (the machine's speed and load cancel out).
//
//   bench_startup --benchmark_repetitions=5
//
// Each iteration starts two programs under QT_QPA_PLATFORM=offscreen (unless the caller set
// a platform) and waits for their report (startup/StartupReport.h):
//   bench_bare_window   a Qt Widgets window, 902 × 642, one line of Chinese text in 微软雅黑
//   bench_client_run    the client as main() starts it, logged in as demo2 through its login
//                       form against a vardelo-service started here, recharge view opened
// start: from starting the program to the first paint of its (main) window; for the client
// the splash's fixed 1.5 s (SplashWindow::DelayMs) is taken off. peak: VmHWM when the
// client shows the recharge view, when the bare window has painted. Counters: start and
// peak of both, their ratios (client / bare), and gl_or_webengine, 1 when the client mapped
// Qt WebEngine or an OpenGL implementation.

#include "StartupReport.h"

#include "app/SplashWindow.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QProcessEnvironment g_environment;
bool g_failed = false;

struct Run
{
    bool ok = false;
    double startMs = 0;
    double peakMb = 0;
    QByteArray mapped;
    QByteArray error;
};

Run runChild(const QString& program, int discountMs)
{
    Run run;
    QProcess child;
    child.setProcessEnvironment(g_environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = StartupReport::nowNs();
    child.start(program, {});
    if (!child.waitForFinished(90000)) {
        child.kill();
        child.waitForFinished();
        run.error = "no report from " + program.toLocal8Bit();
        return run;
    }
    // "shown <ns> peak <kB> mapped <names>"
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || words.size() != 6 || words.at(0) != "shown") {
        run.error =
            program.toLocal8Bit() + " failed, exit code " + QByteArray::number(child.exitCode());
        return run;
    }
    run.ok = true;
    run.startMs = double(words.at(1).toLongLong() - started) / 1e6 - discountMs;
    run.peakMb = double(words.at(3).toLongLong()) / 1024.0;
    run.mapped = words.at(5);
    return run;
}

void clientBesideBareWindow(benchmark::State& state)
{
    Run client;
    Run bare;
    for (auto _ : state) {
        bare = runChild(QStringLiteral(VARDELO_BARE_WINDOW_BINARY), 0);
        client = runChild(QStringLiteral(VARDELO_CLIENT_RUN_BINARY), SplashWindow::DelayMs);
        if (!bare.ok || !client.ok) {
            g_failed = true;
            state.SkipWithError((bare.ok ? client.error : bare.error).constData());
            return;
        }
    }
    state.counters["client_start_ms"] = client.startMs;
    state.counters["bare_start_ms"] = bare.startMs;
    state.counters["start_ratio"] = client.startMs / bare.startMs;
    state.counters["client_peak_MB"] = client.peakMb;
    state.counters["bare_peak_MB"] = bare.peakMb;
    state.counters["peak_ratio"] = client.peakMb / bare.peakMb;
    state.counters["gl_or_webengine"] = client.mapped == "-" ? 0 : 1;
    if (client.mapped != "-")
        std::fprintf(stderr, "the client mapped %s\n", client.mapped.constData());
}

BENCHMARK(clientBesideBareWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool answers(quint16 port)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const quint16 servicePort = freePort();
    const quint16 filePort = freePort();
    const quint16 outsidePort = freePort();
    QProcess service;
    service.setProgram(QStringLiteral(VARDELO_SERVICE_BINARY));
    service.setArguments({QStringLiteral("--service-port"), QString::number(servicePort),
                          QStringLiteral("--file-port"), QString::number(filePort),
                          QStringLiteral("--outside-port"), QString::number(outsidePort),
                          QStringLiteral("--data"), folder.filePath(QStringLiteral("bench.sqlite")),
                          QStringLiteral("--quiet")});
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start();
    if (!service.waitForStarted() || !answers(servicePort)) {
        std::fprintf(stderr, "cannot start %s\n", VARDELO_SERVICE_BINARY);
        return 1;
    }

    g_environment = QProcessEnvironment::systemEnvironment();
    if (!g_environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        g_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString local = QStringLiteral("http://127.0.0.1:%1");
    g_environment.insert(QStringLiteral("VARDELO_SERVICE_URL"),
                         local.arg(servicePort) + QLatin1Char('/'));
    g_environment.insert(QStringLiteral("VARDELO_FILE_URL"),
                         local.arg(filePort) + QLatin1Char('/'));
    for (const char* name : {"VARDELO_MOBINFO_URL", "VARDELO_QQPORTRAIT_URL", "VARDELO_IDINFO_URL",
                             "VARDELO_SITE_URL", "VARDELO_TOOLS_URL"})
        g_environment.insert(QString::fromLatin1(name), local.arg(outsidePort));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    service.terminate();
    service.waitForFinished(5000);
    return g_failed ? 1 : 0;
}
