/*
 * Answers the records query. The constructor registers sources, one per table or ledger. Each
 * source is a pair of functions: one lists the records of given types within a time range, and one
 * finds a single record by order number. queryRecords takes one of two paths. For an order number,
 * it asks the sources in the order they were added. Otherwise it resolves the kind to types and a
 * range through RecordCatalogue, gathers every source's matches, merges them newest first and
 * writes the reply straight into GBK bytes. The clock is read once per query, for the presets
 * only.
 */
#include "scripts/RecordsScripts.h"

#include "data/RecordCatalogue.h"
#include "scripts/ScriptRegistry.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"
#include "stores/FundsLedger.h"
#include "stores/MembershipStore.h"
#include "stores/VerifyLedger.h"

#include "protocol/GbkText.h"
#include "protocol/RequestFrame.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

// Joins the three lines of the order-number reply; the long listing appends the same two bytes
// itself.
const QString LineBreak = QStringLiteral("\r\n");

// A paid verification query as its record line: 3 name, 5 ID number, 6 phone or card
// number (the enterprise in 6 for 企业工商查询), 8 charge, 9 state, 10 time, 13 result.
RecordEntry queryRecord(const VerifyLedger::Entry& e)
{
    // An enterprise query carries only its subject, so it fills field 6 alone. Any other type
    // spreads info1, info2 and info3 over fields 3, 5 and 6 and adds the result in 13.
    const bool enterprise = e.recordType == QStringLiteral("企业工商查询");
    QList<QPair<int, QString>> values = {
        {8, Cents::text(e.charge)}, {9, e.state}, {10, e.queriedAt}};
    // The charge, state and time come first in the list for both cases; the type-specific pairs
    // are appended after them.
    if (enterprise)
        values << qMakePair(6, e.info1);
    else
        values << qMakePair(3, e.info1) << qMakePair(5, e.info2) << qMakePair(6, e.info3)
               << qMakePair(13, e.result);
    return RecordEntry::make(e.id, e.recordType, e.queriedAt, values);
}

// Lists the records of one ledger: those of the types asked for within the range.
template <typename Entries, typename Convert>
QList<RecordEntry> within(const Entries& entries, Convert convert, const QStringList& types,
                          const QDateTime& from, const QDateTime& to)
{
    QList<RecordEntry> found;
    // Both bounds are turned into the database's time text once. Each record is then compared as
    // text and both ends are inclusive, so a record stamped exactly at `to` is kept.
    const QString first = DemoDatabase::timeText(from);
    const QString last = DemoDatabase::timeText(to);
    for (const auto& e : entries) {
        // Every entry is converted before it is filtered, because the type and time are read off
        // the built RecordEntry.
        const RecordEntry entry = convert(e);
        if (types.contains(entry.type()) && entry.occurredAt >= first && entry.occurredAt <= last)
            found << entry;
    }
    return found;
}

// Returns the first entry whose id matches, converted; nullopt lets the caller move on to the next
// source.
template <typename Entries, typename Convert>
std::optional<RecordEntry> findIn(const Entries& entries, Convert convert, const QString& id)
{
    for (const auto& e : entries) {
        if (e.id == id)
            return convert(e);
    }
    return std::nullopt;
}

// Builds a withdrawal line from the bank name, an empty field, the masked card, the amount, the
// state and an arrival note made from dueAt. For example, a 19-character card becomes its first 4
// characters, 11 stars and its last 4, so its length stays visible. A card of 8 characters or
// fewer is shown unchanged.
RecordEntry withdrawalRecord(const FundsLedger::Withdrawal& w)
{
    // The card number shows its first four and last four digits only.
    const QString masked =
        w.card.size() > 8
            ? w.card.left(4) + QString(w.card.size() - 8, QLatin1Char('*')) + w.card.right(4)
            : w.card;
    return RecordEntry::withdrawal(w.id, w.submittedAt, w.bankName, QString(), masked,
                                   Cents::text(w.amount), w.state,
                                   QStringLiteral("预计") + w.dueAt + QStringLiteral("前到账"));
}

// The payment channel a top-up method is shown as.
QString topUpChannel(const QString& method)
{
    if (method == QLatin1String("weixin"))
        return QStringLiteral("微信扫码");
    if (method == QLatin1String("qq"))
        return QStringLiteral("QQ钱包扫码");
    if (method == QLatin1String("zhifubao"))
        return QStringLiteral("支付宝");
    // Any other method, an empty one included, is shown as 快捷支付.
    return QStringLiteral("快捷支付");
}

// A paid top-up carries both its creation and payment times, the channel, the amount and a fixed
// purpose text.
RecordEntry topUpRecord(const FundsLedger::TopUpOrder& o)
{
    return RecordEntry::deposit(o.id, o.createdAt, o.paidAt, topUpChannel(o.method),
                                Cents::text(o.amount), QStringLiteral("账户充值"));
}

RecordEntry levelRecord(const MembershipStore::LevelOrder& o)
{
    return RecordEntry::levelChange(o.id, o.kind, o.createdAt, o.fromLevel, o.toLevel,
                                    Cents::text(o.price));
}

RecordEntry signInRecord(const SignInEntry& e)
{
    return RecordEntry::signIn(e.id, e.creditedAt, e.method, e.terminal, Cents::text(e.amount));
}

} // namespace

// The clock defaults to the local current time. Source order matters in two ways. For an order
// number, the first source that finds an entry of a known type answers. After the stable sort, it
// also decides the order of records with equal times.
RecordsScripts::RecordsScripts() : m_clock([] { return QDateTime::currentDateTime(); })
{
    // Recharge orders keep their own table; every other type lives in `history`.
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from, const QDateTime& to) {
                   // A RecordStore is built on each call around the connection passed in; this
                   // first source covers recharge orders only.
                   return RecordStore(db).rechargeRecords(account, types, from, to);
               },
               [](DemoDatabase* db, const QString& account, const QString& id) {
                   return RecordStore(db).rechargeRecord(account, id);
               }});
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from,
                  const QDateTime& to) { return RecordStore(db).list(account, types, from, to); },
               [](DemoDatabase* db, const QString& account, const QString& id) {
                   return RecordStore(db).find(account, id);
               }});
    // The paid verification queries keep their own ledger.
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from, const QDateTime& to) {
                   // Unlike `within`, this source filters on the ledger's own recordType and
                   // queriedAt before converting, so only the matching entries are built. The
                   // comparison is the same inclusive text comparison.
                   QList<RecordEntry> found;
                   const QString first = DemoDatabase::timeText(from);
                   const QString last = DemoDatabase::timeText(to);
                   for (const VerifyLedger::Entry& e : VerifyLedger(db).entries(account)) {
                       if (types.contains(e.recordType) && e.queriedAt >= first &&
                           e.queriedAt <= last)
                           found << queryRecord(e);
                   }
                   return found;
               },
               [](DemoDatabase* db, const QString& account,
                  const QString& id) -> std::optional<RecordEntry> {
                   for (const VerifyLedger::Entry& e : VerifyLedger(db).entries(account)) {
                       if (e.id == id)
                           return queryRecord(e);
                   }
                   return std::nullopt;
               }});
    // Withdrawals and the daily sign-ins keep their own tables too.
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from, const QDateTime& to) {
                   return within(FundsLedger(db).withdrawals(account), withdrawalRecord, types,
                                 from, to);
               },
               [](DemoDatabase* db, const QString& account, const QString& id) {
                   return findIn(FundsLedger(db).withdrawals(account), withdrawalRecord, id);
               }});
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from, const QDateTime& to) {
                   // Listing and finding pass the same count, 100000, so both look through the
                   // same set of sign-ins.
                   return within(MembershipStore(db).latestSignIns(account, 100000), signInRecord,
                                 types, from, to);
               },
               [](DemoDatabase* db, const QString& account, const QString& id) {
                   return findIn(MembershipStore(db).latestSignIns(account, 100000), signInRecord,
                                 id);
               }});
    // Paid top-ups, and the openings and upgrades bought.
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from, const QDateTime& to) {
                   return within(FundsLedger(db).paidTopUps(account), topUpRecord, types, from, to);
               },
               [](DemoDatabase* db, const QString& account, const QString& id) {
                   return findIn(FundsLedger(db).paidTopUps(account), topUpRecord, id);
               }});
    addSource({[](DemoDatabase* db, const QString& account, const QStringList& types,
                  const QDateTime& from, const QDateTime& to) {
                   return within(MembershipStore(db).levelOrders(account), levelRecord, types, from,
                                 to);
               },
               [](DemoDatabase* db, const QString& account, const QString& id) {
                   return findIn(MembershipStore(db).levelOrders(account), levelRecord, id);
               }});
}

// Registers chaxun.php with 7 fields, login required, marked read-only. The handler captures
// `this`, so this object must outlive the registry's use of it.
void RecordsScripts::registerInto(ScriptRegistry& registry)
{
    // A long answer (thousands of records): it runs on a query worker.
    registry.add({.name = QStringLiteral("chaxun.php"),
                  .fields = 7,
                  .loggedIn = true,
                  .readOnly = true,
                  .run = [this](const ScriptCall& c) { return queryRecords(c); }});
}

// Fields: account, login password, kind, preset, start, end, order number. Answers
// "没有找到记录", or a header line (the kind and the count; for an order number the record's
// type alone), the record lines and a trailer holding "查找完成", joined by CR LF.
ScriptOutcome RecordsScripts::queryRecords(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString kind = call.fields.at(2);

    // Field 2 is the kind. The order-number kind skips the range and type resolution entirely.
    if (kind == RecordCatalogue::orderNumberKind()) {
        const QString id = call.fields.at(6).trimmed();
        for (const Source& source : m_sources) {
            // The length check runs inside the loop. An id that is not 16 characters after
            // trimming therefore asks no source and falls through to the no-records reply;
            // surrounding spaces on a 16-character id are harmless.
            if (id.size() != 16)
                break;
            const auto entry = source.find(call.database, name, id);
            // An entry whose type the catalogue does not know is passed over, and the next source
            // is asked.
            if (!entry || !RecordCatalogue::allTypes().contains(entry->type()))
                continue;
            // This reply has no count: it is the record's type, its line and the done marker
            // alone. The log note is the kind and the id.
            return {QStringList{entry->type(), entry->line(), doneMarker()}.join(LineBreak), name,
                    kind + QStringLiteral(" ") + id};
        }
        return {noRecordsReply(), name, kind + QStringLiteral(" ") + id};
    }

    const QStringList types = RecordCatalogue::typesOf(kind);
    // An unknown kind is answered with a fixed text and an empty log note.
    if (types.isEmpty())
        return {QStringLiteral("查询类型无法识别"), name, {}};
    // The preset, start and end fields are resolved against the clock. Any error text becomes the
    // reply, with the kind as the note.
    const auto range = RecordCatalogue::rangeOf(call.fields.at(3), call.fields.at(4),
                                                call.fields.at(5), m_clock());
    if (!range.error.isEmpty())
        return {range.error, name, kind};

    QList<RecordEntry> entries;
    // Counts the sources that returned anything. When all records come from one source, its own
    // order is kept and the sort is skipped. Otherwise the stable sort on the occurredAt text
    // keeps source order, and each source's order, among equal times.
    int sourcesWithRecords = 0;
    for (const Source& source : m_sources) {
        const QList<RecordEntry> found =
            source.list(call.database, name, types, range.from, range.to);
        if (!found.isEmpty())
            ++sourcesWithRecords;
        entries << found;
    }
    // All sources empty gives the same no-records reply as the order-number path, with the kind as
    // the note.
    if (entries.isEmpty())
        return {noRecordsReply(), name, kind};
    // Each source answers newest first; records of several sources are merged by time.
    if (sourcesWithRecords > 1)
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const RecordEntry& a, const RecordEntry& b) { return a.occurredAt > b.occurredAt; });

    // Written line by line in GBK: the reply is held once, as the bytes that are sent.
    QStringEncoder gbk("GBK");
    QByteArray reply;
    // About 160 bytes are reserved per record, so 1000 records reserve 160000 bytes up front; the
    // buffer grows past that if lines are longer.
    reply.reserve(entries.size() * 160);
    auto append = [&](const QString& line, bool last) {
        // Without a GBK encoder, lines fall back to Latin-1, where characters outside it become
        // '?'. Only the last line gets no CR LF after it.
        reply += gbk.isValid() ? QByteArray(gbk.encode(line)) : line.toLatin1();
        if (!last)
            reply += "\r\n";
    };
    // The header line is the kind and the record count joined by the frame's field separator, e.g.
    // kind and "42".
    append(QStringList{kind, QString::number(entries.size())}.join(RequestFrame::separator()),
           false);
    // The count is saved for the trailer and the note.
    const qsizetype count = entries.size();
    for (RecordEntry& entry : entries) {
        append(entry.line(), false);
        // Each entry is blanked as soon as its line is written, so its strings are released while
        // the reply grows.
        entry = RecordEntry();
    }
    // The trailer pairs the done marker with the total, e.g. 共42条记录 for 42 records, and is written
    // as the last line.
    append(QStringList{doneMarker(), QStringLiteral("共%1条记录").arg(count)}.join(
               RequestFrame::separator()),
           true);
    // What the port's budget counts is what is held: no spare capacity.
    reply.squeeze();
    // The text reply stays empty and the GBK bytes carry the answer; the note reads as the kind
    // followed by "42条".
    ScriptOutcome outcome{{}, name, QStringLiteral("%1 %2条").arg(kind).arg(count)};
    outcome.gbkReply = std::move(reply);
    return outcome;
}
