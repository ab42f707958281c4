/*
 * Builds the avatar upload request and judges its reply. The JPEG travels Base64-encoded as the
 * third field in a frame without a digest. A reply the shared rules leave unsettled counts as
 * stored only when it is exactly 成功.
 */
#include "account/core/AvatarUploadExchange.h"

#include "protocol/RequestFrame.h"

QStringList AvatarUploadExchange::requestFields(const QString& userName,
                                                const QString& loginPassword,
                                                const QByteArray& jpeg)
{
    // Base64 output is pure ASCII, so converting it as Latin-1 keeps it byte for byte.
    return {userName, loginPassword, QString::fromLatin1(jpeg.toBase64())};
}

QString AvatarUploadExchange::body(const QString& userName, const QString& loginPassword,
                                   const QByteArray& jpeg)
{
    return RequestFrame::withoutDigest(requestFields(userName, loginPassword, jpeg));
}

AvatarUploadOutcome AvatarUploadExchange::judge(const ServiceReply& reply)
{
    AvatarUploadOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = reply.text == QStringLiteral("成功") ? AvatarUploadOutcome::Kind::Stored
                                                        : AvatarUploadOutcome::Kind::NotStored;
    return outcome;
}
