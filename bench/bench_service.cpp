// Throughput of the demo service as a client sees it: the real vardelo-service program on a
// fresh data file, eight keep-alive connections from eight threads, each waiting for its
// answer before it sends the next request.
//
//   bench_service --benchmark_min_time=5
//
// signIn repeats a known account's sign-in (the credential cache answers after the first);
// otherRequests alternates price lookups and refreshes; firstSignIn uses a new password for
// every request, so each one pays a full key derivation (the ceiling for cold sign-ins).
//
// On the 2-core development machine (shared, load average about 9), 3 s per benchmark:
//   signIn         about 1800 requests/s, 0 failed
//   otherRequests  about 2700 requests/s, 0 failed
//   firstSignIn    about  120 requests/s, 0 failed (two cores deriving keys)

#include "BlockingHttpClient.h"
#include "protocol/GbkText.h"
#include "protocol/RequestFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>

namespace {

quint16 g_port = 0;
std::atomic<int> g_passwordCounter{0};

QByteArray post(const QString& script, const QStringList& fields)
{
    const QByteArray body = GbkText::encode(RequestFrame::build(fields));
    return "POST /" + script.toLatin1() +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray loginRequest(const QString& password)
{
    return post(QStringLiteral("denglu.php"),
                {QStringLiteral("demo2"), password, QStringLiteral("2.35"), QStringLiteral("PC")});
}

void finish(benchmark::State& state, int failed)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["failed"] = benchmark::Counter(failed);
}

void signIn(benchmark::State& state)
{
    BlockingHttpClient client(g_port, true);
    const QByteArray request = loginRequest(QStringLiteral("pass1234"));
    const QByteArray ok = GbkText::encode(QStringLiteral("登录成功"));
    int failed = 0;
    for (auto _ : state)
        failed += client.exchange(request).startsWith(ok) ? 0 : 1;
    finish(state, failed);
}

void otherRequests(benchmark::State& state)
{
    BlockingHttpClient client(g_port, true);
    const QByteArray price =
        post(QStringLiteral("chaxunjinhuojia.php"),
             {QStringLiteral("demo2"), QStringLiteral("pass1234"), QStringLiteral("话费"),
              QStringLiteral("13800000000"), QStringLiteral("100")});
    const QByteArray refresh =
        post(QStringLiteral("shuaxin.php"), {QStringLiteral("demo2"), QStringLiteral("pass1234")});
    const QByteArray priceOk = GbkText::encode(QStringLiteral("成功"));
    const QByteArray refreshOk = GbkText::encode(QStringLiteral("刷新成功"));
    int failed = 0;
    bool even = false;
    for (auto _ : state) {
        even = !even;
        failed +=
            client.exchange(even ? price : refresh).startsWith(even ? priceOk : refreshOk) ? 0 : 1;
    }
    finish(state, failed);
}

void firstSignIn(benchmark::State& state)
{
    BlockingHttpClient client(g_port, true);
    const QByteArray refused = GbkText::encode(QStringLiteral("登录失败"));
    int failed = 0;
    for (auto _ : state) {
        const QByteArray request =
            loginRequest(QStringLiteral("guess-%1").arg(++g_passwordCounter));
        failed += client.exchange(request) == refused ? 0 : 1;
    }
    finish(state, failed);
}

BENCHMARK(signIn)->Threads(8)->UseRealTime();
BENCHMARK(otherRequests)->Threads(8)->UseRealTime();
BENCHMARK(firstSignIn)->Threads(8)->UseRealTime();

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    g_port = freePort();
    QProcess service;
    service.setProgram(QStringLiteral(VARDELO_SERVICE_BINARY));
    service.setArguments({QStringLiteral("--service-port"), QString::number(g_port),
                          QStringLiteral("--file-port"), QStringLiteral("0"),
                          QStringLiteral("--outside-port"), QStringLiteral("0"),
                          QStringLiteral("--data"), folder.filePath(QStringLiteral("bench.sqlite")),
                          QStringLiteral("--quiet")});
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start();
    if (g_port == 0 || !service.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", VARDELO_SERVICE_BINARY);
        return 1;
    }
    bool up = false;
    for (int attempt = 0; attempt < 200 && !up; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, g_port);
        up = probe.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    if (!up) {
        std::fprintf(stderr, "the service does not answer on port %u\n", unsigned(g_port));
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    service.terminate();
    service.waitForFinished(5000);
    return 0;
}
