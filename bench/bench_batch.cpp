// Import and checks of a 1,000-row batch recharge: reading an .xlsx workbook (phone numbers as
// number cells, kinds and notes as shared strings), a GBK .csv and pasted text, and the checks
// every row then passes.
//
//   bench_batch --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "batch/core/BatchChecks.h"
#include "batch/core/BatchImport.h"
#include "protocol/GbkText.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

namespace {

// Every fixture holds this many data rows, and importAndCheck reports any other count as an error.
constexpr int Rows = 1000;

struct Sample
{
    QString number;
    int value;
    QString kind;
    QString note;
};

Sample sample(int i)
{
    // Mostly valid rows, some duplicates and some bad ones, as a real list has.
    static const int credit[] = {10, 20, 30, 50, 100, 200};
    static const int data[] = {100, 200, 500};
    const bool isData = i % 4 == 3;
    Sample s;
    // The number is "13" plus nine digits from 700000000 + i % 970, so there are only 970 distinct
    // numbers and rows i and i + 970 share one. For example, i = 5 gives 13700000005.
    s.number = QStringLiteral("13%1").arg(700000000 + (i % 970), 9, 10, QLatin1Char('0'));
    // Every 97th row, starting at row 0, loses its last digit and is left with ten digits, as a
    // bad row.
    if (i % 97 == 0)
        s.number.chop(1);
    // Every fourth row (i % 4 == 3) is a data row that takes one of three sizes; the rest take one
    // of six credit values. For example, i = 7 gives data[1] = 200.
    s.value = isData ? data[i % 3] : credit[i % 6];
    s.kind = isData ? QStringLiteral("流量") : QStringLiteral("话费");
    s.note = QStringLiteral("部门%1").arg(i % 20);
    return s;
}

QString tableText(QChar separator)
{
    // The separator goes between the four columns, and the header and every row end in CRLF.
    QString text = QStringLiteral("手机号%1面值%1类型%1备注\r\n").arg(separator);
    for (int i = 0; i < Rows; ++i) {
        const Sample s = sample(i);
        text += s.number + separator + QString::number(s.value) + separator + s.kind + separator +
                s.note + QStringLiteral("\r\n");
    }
    return text;
}

class Fixtures
{
public:
    Fixtures()
    {
        xlsx = dir.filePath(QStringLiteral("batch.xlsx"));
        lxw_workbook* book = workbook_new(xlsx.toUtf8().constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        worksheet_write_string(sheet, 0, 0, "号码", nullptr);
        worksheet_write_string(sheet, 0, 1, "面值", nullptr);
        worksheet_write_string(sheet, 0, 2, "类型", nullptr);
        worksheet_write_string(sheet, 0, 3, "备注", nullptr);
        for (int i = 0; i < Rows; ++i) {
            const Sample s = sample(i);
            // Phone numbers are written as number cells, so the import has to turn doubles back
            // into digit strings; the shortened numbers are numbers too.
            worksheet_write_number(sheet, i + 1, 0, s.number.toDouble(), nullptr);
            worksheet_write_number(sheet, i + 1, 1, s.value, nullptr);
            worksheet_write_string(sheet, i + 1, 2, s.kind.toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, i + 1, 3, s.note.toUtf8().constData(), nullptr);
        }
        workbook_close(book);
        csv = dir.filePath(QStringLiteral("batch.csv"));
        QFile file(csv);
        if (file.open(QIODevice::WriteOnly))
            file.write(GbkText::encode(tableText(QLatin1Char(','))));
        pasted = tableText(QLatin1Char('\t'));
    }

    // The temporary folder lives as long as the static Fixtures object, until the program ends, so
    // both files stay in place for every benchmark.
    QTemporaryDir dir;
    QString xlsx;
    QString csv;
    QString pasted;
};

const Fixtures& fixtures()
{
    // Built on first use and shared by all benchmarks, so the files are written once per process.
    static const Fixtures f;
    return f;
}

void importAndCheck(benchmark::State& state, const std::function<BatchImportResult()>& read)
{
    for (auto _ : state) {
        BatchImportResult result = read();
        // The checks run on each import's rows inside the timed loop, so these benchmarks time
        // reading and checking together.
        BatchChecks::check(result.rows);
        benchmark::DoNotOptimize(result.rows.data());
        if (result.rows.size() != Rows)
            state.SkipWithError("rows lost");
    }
    // Items are rows, so the report also gives rows per second.
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_XlsxImportAndCheck(benchmark::State& state)
{
    importAndCheck(state, [] { return BatchImport::fromFile(fixtures().xlsx); });
}
BENCHMARK(BM_XlsxImportAndCheck)->Unit(benchmark::kMillisecond);

void BM_GbkCsvImportAndCheck(benchmark::State& state)
{
    importAndCheck(state, [] { return BatchImport::fromFile(fixtures().csv); });
}
BENCHMARK(BM_GbkCsvImportAndCheck)->Unit(benchmark::kMillisecond);

void BM_PastedImportAndCheck(benchmark::State& state)
{
    importAndCheck(state, [] { return BatchImport::fromText(fixtures().pasted); });
}
BENCHMARK(BM_PastedImportAndCheck)->Unit(benchmark::kMillisecond);

void BM_ChecksOnly(benchmark::State& state)
{
    // The text is imported once, outside the timing, so only the checks and a copy are measured.
    const QList<BatchRow> read = BatchImport::fromText(fixtures().pasted).rows;
    for (auto _ : state) {
        // A fresh copy in each iteration means every pass checks the same imported rows; the
        // copy's cost falls inside the timing.
        QList<BatchRow> rows = read;
        BatchChecks::check(rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ChecksOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
