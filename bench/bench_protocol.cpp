// Costs of the service protocol: framing with digest, splitting a login reply, and one
// whole service call over loopback through ServiceClient beside a minimal blocking-socket
// client making the same exchange with the same server.
//
//   bench_protocol --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "BlockingHttpClient.h"
#include "LoopbackHttpFixture.h"
#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/ReplyFields.h"
#include "protocol/RequestFrame.h"
#include "protocol/ServiceClient.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

// The script path that the loopback server answers and that every call below posts to.
const QString Script = QStringLiteral("denglu.php");

QStringList loginFields()
{
    return {QStringLiteral("张三"), QStringLiteral("abc123"), QStringLiteral("2.35"),
            QStringLiteral("PC")};
}

QString loginReply()
{
    QStringList fields{QStringLiteral("登录成功"), QStringLiteral("张三"),
                       QStringLiteral("个人专业版")};
    // Fields 4 to 36 follow the three text fields, 36 fields in all. Each index divisible by 3
    // gets "1", and the rest get i * 137 followed by ".50"; for example, i = 4 gives "548.50".
    for (int i = 4; i <= 36; ++i)
        fields.append(i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("%1.50").arg(i * 137));
    return fields.join(RequestFrame::separator());
}

// The loopback server, answering the login script from its own thread.
class ServerThread
{
public:
    ServerThread()
    {
        // The fixture is created on the main thread and moved to m_thread before that thread
        // starts, so it does its work on the server thread.
        m_fixture = new LoopbackHttpFixture;
        m_fixture->setRecording(false);
        // Every request to the script gets status 200 and the GBK-encoded login reply.
        m_fixture->setResponse("/" + Script.toLatin1(), {200, {}, GbkText::encode(loginReply())});
        m_fixture->moveToThread(&m_thread);
        m_thread.start();
        bool started = false;
        // BlockingQueuedConnection runs start on the server thread and makes the constructor wait
        // for its result, so the port is known before any benchmark runs.
        QMetaObject::invokeMethod(m_fixture, "start", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(bool, started));
        if (!started)
            qFatal("no loopback port");
    }
    ~ServerThread()
    {
        // The fixture is deleted on the thread it lives on, and only then is the thread stopped
        // and joined.
        QMetaObject::invokeMethod(
            m_fixture, [f = m_fixture] { delete f; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_fixture->port(); }
    QString baseUrl() const { return m_fixture->baseUrl(); }

private:
    QThread m_thread;
    LoopbackHttpFixture* m_fixture;
};

// Points at the server that main creates, for as long as the benchmarks run; it is null before and
// after.
ServerThread* server = nullptr;

void BM_FrameAndDigest(benchmark::State& state)
{
    const QStringList fields = loginFields();
    for (auto _ : state) {
        QByteArray posted = GbkText::encode(RequestFrame::build(fields));
        benchmark::DoNotOptimize(posted);
    }
}
BENCHMARK(BM_FrameAndDigest);

void BM_SplitLoginReply(benchmark::State& state)
{
    const QString reply = loginReply();
    for (auto _ : state) {
        // Parsing sits inside the loop, and summing the 33 decimal fields keeps the parsed result
        // in use.
        const ReplyFields fields(reply);
        double sum = 0;
        for (int i = 4; i <= 36; ++i)
            sum += fields.decimal(i);
        benchmark::DoNotOptimize(sum);
    }
    // The field count is checked once, after the timing, so a wrong split is reported without
    // adding to the measured cost.
    if (ReplyFields(reply).count() != 36)
        state.SkipWithError("login reply is not 36 fields");
}
BENCHMARK(BM_SplitLoginReply);

void BM_ServiceCallLoopback(benchmark::State& state)
{
    HttpTransport transport;
    ServiceClient client(&transport, server->baseUrl());
    const QStringList fields = loginFields();
    const QString expected = loginReply();
    for (auto _ : state) {
        // waitFor drives the call coroutine to its end, so each iteration is one full request and
        // reply through the Qt transport.
        const ServiceReply reply = QCoro::waitFor(client.call(Script, fields));
        if (reply.text != expected) {
            state.SkipWithError("wrong reply");
            // Google Benchmark expects the loop to end once SkipWithError has been called.
            break;
        }
    }
}
BENCHMARK(BM_ServiceCallLoopback)->Unit(benchmark::kMicrosecond);

// The same exchange, byte for byte apart from the lines Qt adds, over a blocking socket.
void blockingCall(benchmark::State& state, bool keepAlive)
{
    BlockingHttpClient http(server->port(), keepAlive);
    const QString url = server->baseUrl() + Script;
    // The request line and the Host header are written by hand. completeHeaders supplies the other
    // lines for this URL and body, followed by User-Agent and the blank line.
    const QByteArray head = "POST /" + Script.toLatin1() +
                            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server->port()) +
                            "\r\n";
    const QStringList fields = loginFields();
    const QString expected = loginReply();
    for (auto _ : state) {
        // The body is framed and encoded in every iteration, as the service call does it, so both
        // measurements include that work.
        const QByteArray body = GbkText::encode(RequestFrame::build(fields));
        const QByteArray request =
            head +
            GbkText::encode(HttpTransport::completeHeaders(url, QStringLiteral("POST"), {}, body)) +
            "User-Agent: " + HttpTransport::userAgent().toLatin1() + "\r\n\r\n" + body;
        const QString reply = GbkText::decode(http.exchange(request));
        if (reply != expected) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
}

void BM_BlockingCallKeepAlive(benchmark::State& state)
{
    blockingCall(state, true);
}
BENCHMARK(BM_BlockingCallKeepAlive)->Unit(benchmark::kMicrosecond);

void BM_BlockingCallNewConnection(benchmark::State& state)
{
    blockingCall(state, false);
}
BENCHMARK(BM_BlockingCallNewConnection)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The QCoreApplication is created before the benchmark library parses its arguments and is
    // kept for the whole run, because the Qt transport needs it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the program with status 1 before the server starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The server lives on main's stack through all benchmarks and is destroyed before the
    // application object.
    ServerThread loopback;
    server = &loopback;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server = nullptr;
    return 0;
}
