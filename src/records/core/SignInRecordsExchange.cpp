/*
 * Reads the qiandaojilu.php reply: judge takes the summary fields, then splits field 6 into
 * entries, each cut on "#" by parse; cells turns one record into the eight cells of a grid row.
 */
#include "records/core/SignInRecordsExchange.h"

#include "protocol/ReplyFields.h"

SignInRecord SignInRecord::parse(const QString& entry)
{
    const QStringList parts = entry.split(QLatin1Char('#'));
    // value() gives an empty text for each missing part, so an entry with fewer than five parts
    // still parses.
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3), parts.value(4)};
}

QStringList SignInRecord::cells() const
{
    // The time stamp's characters 1-10 are the date and 12-16 the hour and minute.
    return {orderNumber,
            timeStamp.left(10),
            income,
            method,
            terminal,
            QStringLiteral("信用账户"),
            timeStamp.mid(11, 5),
            QStringLiteral("成功")};
}

QStringList SignInRecordsExchange::requestFields(const QString& userName,
                                                 const QString& loginPassword)
{
    return {userName, loginPassword};
}

SignInRecordsOutcome SignInRecordsExchange::judge(const ServiceReply& reply)
{
    using Kind = SignInRecordsOutcome::Kind;
    SignInRecordsOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    const ReplyFields fields(reply.text);
    outcome.kind = Kind::Other;
    // Field 1 must be exactly 成功 and the reply must reach field 6 before anything is read;
    // otherwise the kind stays Other.
    if (fields.text(1) != QStringLiteral("成功") || fields.count() < 6)
        return outcome;
    outcome.kind = Kind::Loaded;
    outcome.count = fields.whole(2);
    outcome.income = fields.decimal(3);
    outcome.bestDay = fields.text(4);
    outcome.bestDayNote = fields.text(5);
    const QString records = fields.text(6);
    // Field 6 is either this marker or the records joined by "*&*"; with the marker, records stays
    // empty.
    if (records == QStringLiteral("无记录")) {
        outcome.noRecords = true;
        return outcome;
    }
    for (const QString& entry : records.split(QStringLiteral("*&*")))
        outcome.records.append(SignInRecord::parse(entry));
    return outcome;
}
