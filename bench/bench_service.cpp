// Throughput of the demo service as a client sees it: the real vardelo-service program on a
// fresh data file, eight keep-alive connections from eight threads, each waiting for its
// answer before it sends the next request.
//
//   bench_service --benchmark_min_time=5
//
// logIn repeats a known account's login (the credential cache answers after the first);
// otherRequests alternates price lookups and refreshes; firstSignIn uses a new password for
// every request, so each one pays a full key derivation (the ceiling for cold sign-ins).
//
// On the 2-core development machine (shared, load average about 9), 3 s per benchmark:
//   logIn         about 1800 requests/s, 0 failed
//   otherRequests  about 2700 requests/s, 0 failed
//   firstSignIn    about  120 requests/s, 0 failed (two cores deriving keys)
//
// The service under abuse (run one at a time with --benchmark_filter, each on a fresh
// service): heavyQuery is one thirty-day records query of demo10k (about 10,000 lines) on an
// idle service; refreshUnderFlood/N the latency of a refresh while N other connections
// pipeline that query without pause (median_ms beside the mean); smsCodeRequest the cost of
// one registration-code request once 4,000 codes are kept (asked from 40 loopback
// addresses); heldMemory the service's resident memory while 256 connections from 8 loopback
// addresses pipeline records queries and read nothing (peak within a minute).
// VARDELO_SERVICE_PROGRAM=<path> runs another build of the program. Same machine, load
// average about 10, the program before and after the query workers, the port budget and the
// indexed code stores:
//                            before                  after
//   heavyQuery               409 ms                  359 ms
//   refreshUnderFlood/1      median 368 ms           median 1.2 ms
//   refreshUnderFlood/8      median 2.68 s           median 0.5 ms
//   refreshUnderFlood/32     median 4.82 s           median 52 ms
//   smsCodeRequest           43.9 ms                 0.38 ms
//   heldMemory               28.5 -> 989 MB (rising) 28.6 -> 69 MB
//
// heavyFlood/C/A/H: C connections from A loopback addresses pipeline the records query of
// demo10k (H = 1: that alone; H = 0: mixed with refreshes and price lookups) and read nothing,
// for 20 s, while a normal client refreshes every 100 ms and another places an order every
// 500 ms. Each row on a fresh service, same machine (load average about 11), before and after
// the work gate (reservations and queue caps for the query workers, the records reply written
// straight in GBK). Growth is the peak over the service's memory at the start; the normal
// client's answer as median / slowest; orders answered "成功" of those placed:
//                     before                           after
//   64/1/0            +31 MB, 1.6 / 122 ms, 38 of 38    +38 MB, 2.7 / 220 ms, 38 of 38
//   128/4/0           +33 MB, 2.0 / 327 ms, 34 of 34    +42 MB, 1.7 / 253 ms, 36 of 36
//   256/8/0           +33 MB, 2.1 / 372 ms, 36 of 36    +47 MB, 4.4 / 385 ms, 34 of 34
//   256/8/1           +34 MB, 2.6 / 344 ms, 38 of 38    +47 MB, 4.0 / 336 ms, 36 of 36
// (On two shared cores the service has a single query worker, so work in flight was already
// serial here; the slowest answers are the machine's load, the medians the service's.)
// heavyQuery alone, same session: 229 ms before, 233 ms after.
//
// A slowest answer of about a second was the normal client's first one: the port is open
// before the data file is seeded, so the first exchange waited for the service's start-up,
// and its connection could find the kernel's queue of 50 unaccepted connections full of the
// flood's, so its SYN was dropped and sent again a second later. The figures now start
// once the service has answered a refresh, and the listening ports queue twice as many
// connections as they keep (listen_drops counts the machine's dropped SYNs during a row).
// Same machine, load average about 11, each row on a fresh service: growth in MB, the normal
// client's median / slowest answer in ms, SYNs dropped. A: first answer counted, queue 50
// (as before); B: counted once the service answers, queue 50; C: that, queue 512.
//             A                      B                      C
//   64/1/0    +48, 1.3 / 111, 1      +45, 1.3 / 41, 0       +51, 1.2 / 40, 0
//   128/4/0   +41, 1.2 / 81, 1       +35, 1.2 / 46, 1       +34, 1.6 / 47, 0
//   256/8/0   +48, 1.4 / 181, 1      +38, 1.4 / 56, 2       +38, 2.8 / 80, 0
//   256/8/1   +47, 1.4 / 191, 5      +37, 4.0 / 83, 2       +39, 1.7 / 104, 0
// Only the first answer was slow; every later one stayed under 110 ms.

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

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

quint16 g_port = 0;
qint64 g_servicePid = 0;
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

void logIn(benchmark::State& state)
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

QByteArray recordsRequest()
{
    return post(QStringLiteral("chaxun.php"),
                {QStringLiteral("demo10k"), QStringLiteral("pass1234"),
                 QStringLiteral("缴费充值记录"), QStringLiteral("最近三十天"), QString(), QString(),
                 QString()});
}

QByteArray refreshRequest()
{
    return post(QStringLiteral("shuaxin.php"),
                {QStringLiteral("demo2"), QStringLiteral("pass1234")});
}

// The service's resident memory in MB (Linux).
double serviceRssMb()
{
    std::ifstream status("/proc/" + std::to_string(g_servicePid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

// SYNs the machine's listening sockets dropped so far (TcpExt ListenDrops; all sockets, so
// other programs' count too): a client whose SYN is dropped retries only after a second.
double listenDrops()
{
    std::ifstream netstat("/proc/net/netstat");
    std::string names;
    std::string values;
    while (std::getline(netstat, names) && std::getline(netstat, values)) {
        if (names.rfind("TcpExt:", 0) != 0)
            continue;
        std::istringstream nameWords(names);
        std::istringstream valueWords(values);
        std::string name;
        std::string value;
        while (nameWords >> name && valueWords >> value) {
            if (name == "ListenDrops")
                return std::stod(value);
        }
    }
    return 0;
}

// A raw connection from a loopback address with a small receive buffer, so that what the
// service sends and the peer does not read stays with the service.
int openRaw(quint32 source, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(source);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(g_port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void closeRaw(int fd)
{
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
}

void heavyQuery(benchmark::State& state)
{
    BlockingHttpClient client(g_port, true);
    const QByteArray request = recordsRequest();
    int failed = 0;
    for (auto _ : state)
        failed += client.exchange(request).size() > 100000 ? 0 : 1;
    finish(state, failed);
}

// Connections that send the records query over and over and take the replies as they come.
class QueryFlood
{
public:
    explicit QueryFlood(int connections)
    {
        for (int i = 0; i < connections; ++i) {
            const int fd = openRaw(INADDR_LOOPBACK + 1 + quint32(i % 8), 0);
            if (fd < 0)
                continue;
            m_fds.push_back(fd);
            m_threads.emplace_back([this, fd] { send(fd); });
            m_threads.emplace_back([fd] {
                char sink[65536];
                while (::recv(fd, sink, sizeof sink, 0) > 0) {
                }
            });
        }
    }
    ~QueryFlood()
    {
        m_stop = true;
        for (const int fd : m_fds)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread& thread : m_threads)
            thread.join();
        for (const int fd : m_fds)
            closeRaw(fd);
    }

private:
    void send(int fd)
    {
        const QByteArray request = recordsRequest();
        while (!m_stop) {
            if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) <= 0)
                return;
        }
    }

    std::atomic<bool> m_stop{false};
    std::vector<int> m_fds;
    std::vector<std::thread> m_threads;
};

void refreshUnderFlood(benchmark::State& state)
{
    BlockingHttpClient client(g_port, true);
    const QByteArray request = refreshRequest();
    const QByteArray ok = GbkText::encode(QStringLiteral("刷新成功"));
    client.exchange(request);
    QueryFlood flood(int(state.range(0)));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<double> ms;
    int failed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        failed += client.exchange(request).startsWith(ok) ? 0 : 1;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    finish(state, failed);
}

void smsCodeRequest(benchmark::State& state)
{
    // 4,000 codes first: 100 phones from each of 40 addresses (127.0.1.1 ...).
    constexpr int Kept = 4000;
    constexpr int PerAddress = 100;
    const QByteArray sent = GbkText::encode(QStringLiteral("发送成功"));
    int failed = 0;
    for (int a = 0; a < Kept / PerAddress; ++a) {
        BlockingHttpClient filler(g_port, true);
        filler.setSourceAddress(0x7f000101 + quint32(a));
        for (int i = 0; i < PerAddress; ++i) {
            const QString phone =
                QStringLiteral("135%1").arg(a * PerAddress + i, 8, 10, QLatin1Char('0'));
            failed += filler.exchange(post(QStringLiteral("zcyzm.php"), {phone})) == sent ? 0 : 1;
        }
    }
    BlockingHttpClient client(g_port, true);
    client.setSourceAddress(0x7f000201);
    int next = 0;
    for (auto _ : state) {
        const QString phone = QStringLiteral("136%1").arg(++next, 8, 10, QLatin1Char('0'));
        failed += client.exchange(post(QStringLiteral("zcyzm.php"), {phone})) == sent ? 0 : 1;
    }
    finish(state, failed);
}

void heldMemory(benchmark::State& state)
{
    constexpr int Addresses = 8;
    constexpr int PerAddress = 32;
    constexpr qsizetype PipelinedBytes = 1024 * 1024;
    const QByteArray request = recordsRequest();
    QByteArray pipeline;
    while (pipeline.size() < PipelinedBytes)
        pipeline += request;
    for (auto _ : state) {
        const double before = serviceRssMb();
        std::vector<int> fds;
        for (int a = 0; a < Addresses; ++a) {
            for (int i = 0; i < PerAddress; ++i) {
                const int fd = openRaw(INADDR_LOOPBACK + 1 + quint32(a), 4096);
                if (fd < 0)
                    continue;
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                fds.push_back(fd);
            }
        }
        // Write what the service takes, then keep topping up; read nothing. Watch the
        // service's memory until it has not grown for five seconds (at most a minute).
        std::vector<qsizetype> written(fds.size(), 0);
        double peak = before;
        auto lastGrowth = std::chrono::steady_clock::now();
        const auto start = lastGrowth;
        while (std::chrono::steady_clock::now() - lastGrowth < std::chrono::seconds(5) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            for (size_t i = 0; i < fds.size(); ++i) {
                if (written[i] >= pipeline.size())
                    continue;
                const ssize_t n = ::send(fds[i], pipeline.constData() + written[i],
                                         size_t(pipeline.size() - written[i]), MSG_NOSIGNAL);
                if (n > 0)
                    written[i] += n;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const double now = serviceRssMb();
            if (now > peak + 1) {
                peak = now;
                lastGrowth = std::chrono::steady_clock::now();
            }
        }
        state.counters["rss_before_MB"] = before;
        state.counters["rss_peak_MB"] = peak;
        state.counters["connections"] = double(fds.size());
        for (const int fd : fds)
            closeRaw(fd);
    }
}

// Connections from `addresses` loopback addresses that pipeline the records query of demo10k
// mixed with refreshes and price lookups, as fast as the service takes them, and read nothing
// (default receive buffers). Meanwhile one normal client refreshes every 100 ms and another
// places a 1-yuan phone order every 500 ms, reading their answers. Twenty seconds; counters:
// the service's memory growth (peak over the start), the normal client's slowest and median
// answer, and the orders not answered "成功".
void heavyFlood(benchmark::State& state)
{
    const int connections = int(state.range(0));
    const int addresses = int(state.range(1));
    constexpr qsizetype PipelinedBytes = 4 * 1024 * 1024;
    const bool heavyOnly = state.range(2) != 0;
    const QByteArray mix =
        heavyOnly
            ? recordsRequest()
            : recordsRequest() + refreshRequest() + recordsRequest() +
                  post(QStringLiteral("chaxunjinhuojia.php"),
                       {QStringLiteral("demo2"), QStringLiteral("pass1234"), QStringLiteral("话费"),
                        QStringLiteral("13800000000"), QStringLiteral("100")});
    QByteArray pipeline;
    while (pipeline.size() < PipelinedBytes)
        pipeline += mix;
    const QByteArray refreshOk = GbkText::encode(QStringLiteral("刷新成功"));
    const QByteArray orderOk = GbkText::encode(QStringLiteral("成功"));
    const QByteArray order =
        post(QStringLiteral("chongzhijiekou.php"),
             {QStringLiteral("demo2"), QStringLiteral("pass1234"), QStringLiteral("pay123456"),
              QStringLiteral("话费充值"), QStringLiteral("13800000001"), QStringLiteral("1"),
              QStringLiteral("1.05")});
    for (auto _ : state) {
        const double before = serviceRssMb();
        const double dropsBefore = listenDrops();
        std::vector<int> fds;
        for (int i = 0; i < connections; ++i) {
            const int fd = openRaw(INADDR_LOOPBACK + 1 + quint32(i % addresses), 0);
            if (fd < 0)
                continue;
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            fds.push_back(fd);
        }
        // The normal clients come last: a port full of idle connections makes room for them.
        BlockingHttpClient normal(g_port, true);
        BlockingHttpClient payer(g_port, true);
        std::atomic<bool> stop{false};
        std::vector<double> ms;
        int refreshFailed = 0;
        std::thread normalThread([&] {
            while (!stop) {
                const auto start = std::chrono::steady_clock::now();
                refreshFailed += normal.exchange(refreshRequest()).startsWith(refreshOk) ? 0 : 1;
                ms.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        int orders = 0;
        int ordersFailed = 0;
        std::thread payerThread([&] {
            while (!stop) {
                ++orders;
                ordersFailed += payer.exchange(order).startsWith(orderOk) ? 0 : 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        std::vector<qsizetype> written(fds.size(), 0);
        double peak = before;
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            for (size_t i = 0; i < fds.size(); ++i) {
                const qsizetype at = written[i] % pipeline.size();
                const ssize_t n = ::send(fds[i], pipeline.constData() + at,
                                         size_t(pipeline.size() - at), MSG_NOSIGNAL);
                if (n > 0)
                    written[i] += n;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            peak = std::max(peak, serviceRssMb());
        }
        stop = true;
        normalThread.join();
        payerThread.join();
        for (const int fd : fds)
            closeRaw(fd);
        std::sort(ms.begin(), ms.end());
        state.counters["rss_before_MB"] = before;
        state.counters["growth_MB"] = peak - before;
        state.counters["normal_max_ms"] = ms.empty() ? 0 : ms.back();
        state.counters["normal_median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
        state.counters["normal_failed"] = refreshFailed;
        state.counters["orders"] = orders;
        state.counters["orders_failed"] = ordersFailed;
        state.counters["connections"] = double(fds.size());
        state.counters["listen_drops"] = listenDrops() - dropsBefore;
    }
}

BENCHMARK(logIn)->Threads(8)->UseRealTime();
BENCHMARK(otherRequests)->Threads(8)->UseRealTime();
BENCHMARK(firstSignIn)->Threads(8)->UseRealTime();
BENCHMARK(heavyQuery)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(refreshUnderFlood)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(smsCodeRequest)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(heldMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(heavyFlood)
    ->Args({64, 1, 0})
    ->Args({128, 4, 0})
    ->Args({256, 8, 0})
    ->Args({256, 8, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
    // VARDELO_SERVICE_PROGRAM measures another build of the program (an older one, say).
    const QString program = qEnvironmentVariableIsSet("VARDELO_SERVICE_PROGRAM")
                                ? qEnvironmentVariable("VARDELO_SERVICE_PROGRAM")
                                : QStringLiteral(VARDELO_SERVICE_BINARY);
    service.setProgram(program);
    service.setArguments({QStringLiteral("--service-port"), QString::number(g_port),
                          QStringLiteral("--file-port"), QStringLiteral("0"),
                          QStringLiteral("--outside-port"), QStringLiteral("0"),
                          QStringLiteral("--data"), folder.filePath(QStringLiteral("bench.sqlite")),
                          QStringLiteral("--quiet")});
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start();
    if (g_port == 0 || !service.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return 1;
    }
    g_servicePid = service.processId();
    bool up = false;
    for (int attempt = 0; attempt < 200 && !up; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, g_port);
        up = probe.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    // The port is open before the data file is (and seeded, on a fresh file): the figures
    // start once the service answers, so that no benchmark counts its start-up.
    const QByteArray refreshed = GbkText::encode(QStringLiteral("刷新成功"));
    for (int attempt = 0; attempt < 600 && up; ++attempt) {
        if (BlockingHttpClient(g_port, true).exchange(refreshRequest()).startsWith(refreshed))
            break;
        up = attempt + 1 < 600;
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
