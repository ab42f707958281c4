// Costs of a 10,000-record records reply: judging and turning it into rows, and the same
// followed by filling the records grid and painting it.
//
//   QT_QPA_PLATFORM=offscreen bench_records --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true

#include "protocol/ServiceClient.h"
#include "records/RecordsGrid.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordsQueryExchange.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The number of order lines in the reply; the header line carries the same count.
constexpr int Records = 10000;

// A reply of the demo service's form: header, one 13-field line per order, trailer.
ServiceReply bigReply()
{
    // Built once and kept, so only the first call pays for assembling the text.
    static const ServiceReply reply = [] {
        const QStringList types = {QStringLiteral("手机充值"), QStringLiteral("流量充值"),
                                   QStringLiteral("油卡充值"), QStringLiteral("腾讯充值"),
                                   QStringLiteral("固话充值")};
        // The header line holds the record kind and the count, with the fields joined by "#<>#".
        QStringList lines{QStringLiteral("缴费充值记录#<>#%1").arg(Records)};
        for (int i = 1; i <= Records; ++i) {
            // The day, hour, minute and second come from i and are zero-padded to two digits. For
            // example, i = 1 gives day 02, hour 07, minute 13 and second 17.
            const QString time = QStringLiteral("2026-12-%1 %2:%3:%4")
                                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                     .arg(i * 7 % 24, 2, 10, QLatin1Char('0'))
                                     .arg(i * 13 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(i * 17 % 60, 2, 10, QLatin1Char('0'));
            // Each order has thirteen fields: a number padded to seven digits, one of five types
            // in turn, a phone number, and then fixed fields. Every 50th order gets a different
            // status and an all-zero second time.
            lines << QStringList{QStringLiteral("202612016%1").arg(i, 7, 10, QLatin1Char('0')),
                                 types.at(i % 5),
                                 QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')),
                                 QStringLiteral("移动"),
                                 QString(),
                                 QStringLiteral("话费充值"),
                                 QStringLiteral("50"),
                                 QStringLiteral("49.50"),
                                 i % 50 == 0 ? QStringLiteral("处理中") : QStringLiteral("成功"),
                                 time,
                                 i % 50 == 0 ? QStringLiteral("0000-00-00 00:00:00") : time,
                                 QString(),
                                 QString()}
                         .join(QStringLiteral("#<>#"));
        }
        // A trailer line with the total follows the orders, and all lines are then joined with
        // CRLF.
        lines << QStringLiteral("查找完成#<>#共%1条记录").arg(Records);
        ServiceReply r;
        r.text = lines.join(QStringLiteral("\r\n"));
        return r;
    }();
    return reply;
}

void parseOnly(benchmark::State& state)
{
    const ServiceReply reply = bigReply();
    const QString kind = QStringLiteral("缴费充值记录");
    for (auto _ : state) {
        // judge reads the reply and table turns it into rows for the kind; only this is timed
        // here, with no widget involved.
        const RecordTable table =
            RecordsQueryExchange::table(RecordsQueryExchange::judge(reply), kind);
        benchmark::DoNotOptimize(table.rows.size());
    }
}
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);

void parseAndFillGrid(benchmark::State& state)
{
    const ServiceReply reply = bigReply();
    const QString kind = QStringLiteral("缴费充值记录");
    RecordsGrid grid;
    // The grid is sized and shown, and pending events are handled, before timing starts, so the
    // first iteration does not include showing the window.
    grid.resize(886, 410);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // What a query does: the previous rows go, the new ones are parsed, shown and painted.
        grid.setColumns(RecordKinds::layout(kind));
        RecordTable table = RecordsQueryExchange::table(RecordsQueryExchange::judge(reply), kind);
        grid.setRows(std::move(table.rows));
        // repaint paints at once instead of scheduling a paint, so the painting cost falls inside
        // the iteration.
        grid.viewport()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.model()->rowCount());
    }
}
BENCHMARK(parseAndFillGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be chosen before QApplication exists. Offscreen is used only when no
    // platform is set, so a run on a real window system is still possible.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
