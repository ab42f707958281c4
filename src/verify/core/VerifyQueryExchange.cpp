/*
 * Builds the field list of a paid verification query and turns the service's reply into a
 * VerifyQueryOutcome, decoding the ID check's Base64 photo on the way. judge first lets the shared
 * settling handle the reply, then tells the cases apart by the whole reply text, then by field 1,
 * then by the query kind.
 */
#include "verify/core/VerifyQueryExchange.h"

#include "protocol/ReplyFields.h"
#include "verify/core/QueryKinds.h"

QStringList VerifyQueryExchange::requestFields(const QString& userName,
                                               const QString& loginPassword,
                                               const QString& payPassword, const QString& kind,
                                               const QStringList& queryFields)
{
    return QStringList{userName, loginPassword, payPassword, kind} + queryFields;
}

QByteArray VerifyQueryExchange::decodePhoto(const QString& field)
{
    QString text = field;
    text.remove(QLatin1Char('\\'));
    text.remove(QLatin1Char(' '));
    // Only CR LF pairs are removed, so a lone LF stays in the text and makes the strict decode
    // fail.
    text.remove(QStringLiteral("\r\n"));
    // Four characters carry three bytes.
    if (text.isEmpty() || text.size() / 4 * 3 > MaxPhotoBytes)
        return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A length that is not a multiple of four is refused even when the decoder accepted it, for
    // example unpadded input.
    if (!decoded || text.size() % 4 != 0)
        return {};
    return *decoded;
}

VerifyQueryOutcome VerifyQueryExchange::judge(const QString& kind, const ServiceReply& reply)
{
    using Kind = VerifyQueryOutcome::Kind;
    VerifyQueryOutcome outcome;
    // When the shared settling reports the reply as handled, its outcome is returned as it stands.
    if (settleSharedReply(reply, outcome))
        return outcome;
    // From here on, a reply that fits none of the forms below stays Other.
    outcome.kind = Kind::Other;
    if (reply.text == QStringLiteral("失败")) {
        outcome.kind = Kind::WrongPayPassword;
        return outcome;
    }
    const ReplyFields fields(reply.text);
    const QString first = fields.text(1);
    if (first == QStringLiteral("查询失败")) {
        outcome.kind = Kind::QueryFailed;
        outcome.errorCode = fields.text(2);
        return outcome;
    }
    if (kind == QueryKinds::idCard()) {
        if (first == QStringLiteral("一致")) {
            // The verdict and the photo stand even when the balance is missing: the query
            // may have been charged, so the user sees what was bought.
            outcome.kind = Kind::IdMatch;
            outcome.verdict = first;
            outcome.photo = decodePhoto(fields.text(2));
            outcome.hasBalance = fields.has(3);
            if (outcome.hasBalance)
                outcome.creditBalance = fields.decimal(3);
        } else if (first == QStringLiteral("不一致") || first == QStringLiteral("无此身份证号码")) {
            outcome.kind = Kind::IdVerdict;
            outcome.verdict = first;
        }
        return outcome;
    }
    // Phone, bank and enterprise replies need field 2, the balance; a shorter reply or an unknown
    // kind stays Other.
    if (QueryKinds::isQueryKind(kind) && fields.has(2)) {
        outcome.kind = Kind::Result;
        outcome.verdict = first;
        outcome.hasBalance = true;
        outcome.creditBalance = fields.decimal(2);
    }
    return outcome;
}
