/*
 * Turns a records query into the seven request fields for chaxun.php, sorts the reply into one
 * outcome kind, and turns a found outcome into grid rows. judge runs first and keeps only the
 * header and the record lines; table then picks the layout and parses each kept line.
 */
#include "records/core/RecordsQueryExchange.h"

#include "records/core/RecordKinds.h"
#include "records/core/RecordLine.h"

QStringList RecordsQueryExchange::requestFields(const QString& userName,
                                                const QString& loginPassword, const QString& kind,
                                                const QString& preset, const QString& start,
                                                const QString& end, const QString& orderNumber)
{
    return {userName, loginPassword, kind, preset, start, end, orderNumber};
}

RecordsQueryOutcome RecordsQueryExchange::judge(const ServiceReply& reply)
{
    using Kind = RecordsQueryOutcome::Kind;
    RecordsQueryOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // Tested before the 查找完成 search, so only this exact text means no records.
    if (reply.text == QStringLiteral("没有找到记录")) {
        outcome.kind = Kind::NoRecords;
        return outcome;
    }
    if (!reply.text.contains(QStringLiteral("查找完成"))) {
        outcome.kind = Kind::Other;
        return outcome;
    }
    outcome.kind = Kind::Found;
    // Example: "H\r\nA\r\nB\r\nT" splits into four lines; the header is H and mid(1, 2) keeps A
    // and B, leaving out the trailer T.
    QStringList lines = reply.text.split(QStringLiteral("\r\n"));
    outcome.header = lines.first();
    // Lines 2 to n - 1 are records; a reply of one line has neither records nor trailer.
    if (lines.size() > 2)
        outcome.lines = lines.mid(1, lines.size() - 2);
    return outcome;
}

RecordTable RecordsQueryExchange::table(const RecordsQueryOutcome& outcome, const QString& kind)
{
    RecordTable table;
    table.layout =
        kind == RecordKinds::orderNumberKind() ? RecordKinds::layoutForType(outcome.header) : kind;
    table.rows.reserve(outcome.lines.size());
    for (const QString& line : outcome.lines) {
        // A line for which RecordLine::row gives nothing is dropped, so a table can have fewer
        // rows than the outcome has lines.
        if (auto row = RecordLine::row(line))
            table.rows.append(std::move(*row));
    }
    return table;
}
