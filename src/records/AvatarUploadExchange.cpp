/*
 * Sends a new avatar picture to touxiang.php and reduces the reply to stored or not stored.
 */
#include "records/AvatarUploadExchange.h"

#include "protocol/RequestFrame.h"
#include "protocol/ServiceClient.h"

QString AvatarUploadExchange::body(const QString& userName, const QString& loginPassword,
                                   const QByteArray& jpeg)
{
    const QString separator = RequestFrame::separator();
    // Only the account and password go through the separator check in run. The picture travels as
    // Base64 text.
    return RequestFrame::tag() + separator + userName + separator + loginPassword + separator +
           QString::fromLatin1(jpeg.toBase64());
}

QCoro::Task<AvatarUploadOutcome> AvatarUploadExchange::run(ServiceClient& client, QString userName,
                                                           QString loginPassword, QByteArray jpeg)
{
    if (!RequestFrame::fieldsAreSafe({userName, loginPassword})) {
        // A refused request still goes through judge, so it settles like any other reply, with
        // nothing sent.
        ServiceReply refused;
        refused.refused = true;
        co_return judge(refused);
    }
    const ServiceReply reply =
        co_await client.postRaw(script(), body(userName, loginPassword, jpeg));
    co_return judge(reply);
}

AvatarUploadOutcome AvatarUploadExchange::judge(const ServiceReply& reply)
{
    AvatarUploadOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // Only the exact text counts. Any other reply, even one with extra spaces, is NotStored.
    outcome.kind = reply.text == QStringLiteral("成功") ? AvatarUploadOutcome::Kind::Stored
                                                        : AvatarUploadOutcome::Kind::NotStored;
    return outcome;
}
