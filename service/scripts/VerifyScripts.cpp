/*
 * Serves the paid verification query. The registry first checks the credentials, the pay password
 * in field 2 and the field count of the named kind. query then refuses on level or credit and
 * dispatches by kind to one of four checks. Each check trims its input fields into a ledger entry
 * and looks the values up in VerifySources. A malformed input or a miss ends in uncharged; a found
 * result ends in charged. Both record the entry in the ledger this object owns. charged also
 * debits QueryPriceCents and appends the new credit balance, and an ID match adds a painted photo
 * in escapedPhoto form.
 */
#include "scripts/VerifyScripts.h"

#include "data/IdNumber.h"
#include "data/VerifySources.h"
#include "pictures/IdPhotoPainter.h"
#include "scripts/RechargeScripts.h"
#include "scripts/ScriptRegistry.h"
#include "stores/Cents.h"
#include "stores/DemoDatabase.h"

#include "protocol/RequestFrame.h"

namespace {

// Joins the failure word with its numeric code as a two-field reply.
QString failedWith(const char* code)
{
    return ScriptOutcome::joined({QStringLiteral("查询失败"), QString::fromLatin1(code)});
}

// Only ASCII 0–9 count, so full-width digits or signs fail. An empty string also fails, which is
// why the emptiness test comes after the loop.
bool isDigitString(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

} // namespace

VerifyScripts::VerifyScripts(DemoDatabase* database) : m_ledger(database) {}

// Each kind's count is the whole field count, including account, login password, pay password and
// kind. For example, 身份证查询 is 6: the four fixed fields plus a name and an ID number. 企业工商查询 is 5:
// the four plus one search text.
void VerifyScripts::registerInto(ScriptRegistry& registry)
{
    registry.add({.name = QStringLiteral("bianminchaxun.php"),
                  .loggedIn = true,
                  .payPasswordField = 2,
                  .kindField = 3,
                  .kinds = {{QStringLiteral("身份证查询"), 6},
                            {QStringLiteral("手机号查询"), 7},
                            {QStringLiteral("银行卡查询"), 7},
                            {QStringLiteral("企业工商查询"), 5}},
                  .unknownKind = QStringLiteral("查询业务类型无法识别"),
                  .run = [this](const ScriptCall& c) { return query(c); }});
}

// Lines are cut by Base64 characters before the slashes are escaped. So a 200-character encoding
// becomes 76 + CRLF + 76 + CRLF + 48, and any line holding "/" ends up longer than 76 once the
// backslashes are added.
QString VerifyScripts::escapedPhoto(const QByteArray& imageBytes)
{
    const QString base64 = QString::fromLatin1(imageBytes.toBase64());
    QString text;
    for (qsizetype i = 0; i < base64.size(); i += 76) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += base64.mid(i, 76);
    }
    return text.replace(QLatin1Char('/'), QStringLiteral("\\/"));
}

// Fields: account, login password, pay password, kind, then
//   身份证查询: name, ID number          手机号查询: name, ID number, phone number
//   银行卡查询: holder, ID number, card   企业工商查询: enterprise name or licence number
ScriptOutcome VerifyScripts::query(const ScriptCall& call)
{
    // The level refusal comes before the credit check. Credit must cover the full price up front
    // even though only found results are charged, so an account with 150 cents is refused even for
    // a query that would miss.
    const QString name = call.name();
    const QString kind = call.fields.at(3);
    if (call.account->level == QStringLiteral("个人普通版"))
        return {levelRefusedReply(), name, kind + QStringLiteral(" 级别不足")};
    if (call.account->credit < QueryPriceCents)
        return {RechargeScripts::creditTooLowReply(), name, kind + QStringLiteral(" 信用点不足")};

    // Unknown kinds never reach this point, because the registry answers them with unknownKind.
    // Whatever is not one of the first three kinds is therefore 企业工商查询.
    if (kind == QStringLiteral("身份证查询"))
        return idCheck(name, call.fields);
    if (kind == QStringLiteral("手机号查询"))
        return phoneCheck(name, call.fields);
    if (kind == QStringLiteral("银行卡查询"))
        return bankCheck(name, call.fields);
    return enterpriseLookup(name, call.fields);
}

// Every failure path still writes a ledger row, with a charge of zero. The result defaults to the
// reply's first section unless the check already set one. If storing fails, the client gets a
// retry notice instead of the verdict.
ScriptOutcome VerifyScripts::uncharged(VerifyLedger::Entry entry, const QString& reply)
{
    entry.charge = 0;
    if (entry.result.isEmpty())
        entry.result = reply.section(RequestFrame::separator(), 0, 0);
    if (m_ledger.record(entry) != VerifyLedger::Result::Done)
        return {QStringLiteral("查询暂时无法受理，请稍后再试"), entry.account,
                QStringLiteral("存储失败")};
    return {reply, entry.account, entry.recordType + QLatin1Char(' ') + entry.result};
}

// The ledger decides the debit itself and reports the resulting balance through the pointer. So a
// balance that passed query's precheck can still come back BalanceTooLow, and an account the
// ledger cannot find is answered as bad credentials.
ScriptOutcome VerifyScripts::charged(VerifyLedger::Entry entry, const QStringList& head)
{
    entry.charge = QueryPriceCents;
    qint64 credit = 0;
    switch (m_ledger.record(entry, &credit)) {
    case VerifyLedger::Result::Done:
        break;
    case VerifyLedger::Result::BalanceTooLow:
        return {RechargeScripts::creditTooLowReply(), entry.account, QStringLiteral("信用点不足")};
    case VerifyLedger::Result::UnknownAccount:
        return {ScriptRegistry::badCredentialsReply(), entry.account, {}};
    default: // a failed transaction
        return {QStringLiteral("查询暂时无法受理，请稍后再试"), entry.account,
                QStringLiteral("存储失败")};
    }
    // The balance is always the last field. For example, head {"一致", photo} and a credit of 1050
    // give "一致", the photo and "10.50".
    QStringList reply = head;
    reply << Cents::text(credit);
    return {ScriptOutcome::joined(reply), entry.account,
            entry.recordType + QStringLiteral(" 扣费 ") + entry.id + QLatin1Char(' ') +
                Cents::text(credit)};
}

// A well-formed number with the registered name: "一致", the photo and the new balance.
// Another name: "不一致". A well-formed number nobody holds: "无此身份证号码". A malformed
// number: "查询失败" 1001, an empty name 1002. Only "一致" is charged.
ScriptOutcome VerifyScripts::idCheck(const QString& account, const QStringList& fields)
{
    VerifyLedger::Entry entry;
    entry.account = account;
    entry.recordType = QStringLiteral("身份证效验");
    entry.info1 = fields.at(4).trimmed();
    // Upper-casing makes a lowercase letter in the number compare equal to the uppercase form kept
    // in the sources.
    entry.info2 = fields.at(5).trimmed().toUpper();
    // The name is tested before the number, so an empty name with a malformed number answers 1002.
    if (entry.info1.isEmpty())
        return uncharged(entry, failedWith("1002"));
    const IdNumber number(entry.info2);
    if (!number.isValid())
        return uncharged(entry, failedWith("1001"));
    const VerifySources::Person* person = VerifySources::personById(number.text());
    if (!person)
        return uncharged(entry, QStringLiteral("无此身份证号码"));
    if (person->name != entry.info1)
        return uncharged(entry, QStringLiteral("不一致"));
    entry.result = QStringLiteral("一致");
    // The photo is painted only for a full match, the one charged outcome here.
    const QByteArray photo = IdPhotoPainter::png(person->photoBackground, person->photoFigure);
    return charged(entry, {QStringLiteral("一致"), escapedPhoto(photo)});
}

// The number, name and ID number of one registration: the verdict and the new balance.
// Malformed number 2003, unknown number 2001, name or ID number not matching 2002.
ScriptOutcome VerifyScripts::phoneCheck(const QString& account, const QStringList& fields)
{
    VerifyLedger::Entry entry;
    entry.account = account;
    entry.recordType = QStringLiteral("手机号效验");
    entry.info1 = fields.at(4).trimmed();
    entry.info2 = fields.at(5).trimmed().toUpper();
    entry.info3 = fields.at(6).trimmed();
    // Exactly 11 ASCII digits are required; only well-formed numbers are looked up.
    if (entry.info3.size() != 11 || !isDigitString(entry.info3))
        return uncharged(entry, failedWith("2003"));
    const VerifySources::Line* line = VerifySources::phone(entry.info3);
    if (!line)
        return uncharged(entry, failedWith("2001"));
    // A mismatch of either the holder or the ID number gives the same code, so the reply does not
    // say which one differed.
    if (line->holder != entry.info1 || line->idNumber != entry.info2)
        return uncharged(entry, failedWith("2002"));
    entry.result = QStringLiteral("三要素一致");
    return charged(entry, {QStringLiteral("三要素一致(%1 实名登记)").arg(line->issuer)});
}

// Holder, card number and ID number of one card. Malformed card number (not 16 to 19
// digits) 3003, unknown card 3001, holder or ID number not matching 3002.
ScriptOutcome VerifyScripts::bankCheck(const QString& account, const QStringList& fields)
{
    VerifyLedger::Entry entry;
    entry.account = account;
    entry.recordType = QStringLiteral("银行卡效验");
    entry.info1 = fields.at(4).trimmed();
    entry.info2 = fields.at(5).trimmed().toUpper();
    entry.info3 = fields.at(6).trimmed();
    // The card must have 16 to 19 digits; for example, a 15-digit card answers 3003 without a
    // lookup.
    if (entry.info3.size() < 16 || entry.info3.size() > 19 || !isDigitString(entry.info3))
        return uncharged(entry, failedWith("3003"));
    const VerifySources::Line* card = VerifySources::bankCard(entry.info3);
    if (!card)
        return uncharged(entry, failedWith("3001"));
    if (card->holder != entry.info1 || card->idNumber != entry.info2)
        return uncharged(entry, failedWith("3002"));
    entry.result = QStringLiteral("三要素一致");
    return charged(entry, {QStringLiteral("三要素一致(开户行：%1)").arg(card->issuer)});
}

// By exact name or licence number: the record and the new balance; 4001 when not found.
// The result itself is not kept.
ScriptOutcome VerifyScripts::enterpriseLookup(const QString& account, const QStringList& fields)
{
    VerifyLedger::Entry entry;
    entry.account = account;
    entry.recordType = QStringLiteral("企业工商查询");
    entry.info1 = fields.at(4).trimmed();
    // The result is preset, so uncharged keeps "结果不保存" instead of deriving it from the reply.
    // Found and not-found lookups are therefore logged alike.
    entry.result = QStringLiteral("结果不保存");
    const VerifySources::Enterprise* found = VerifySources::enterprise(entry.info1);
    if (!found)
        return uncharged(entry, failedWith("4001"));
    return charged(entry, {found->record});
}
