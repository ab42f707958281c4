#pragma once

#include "protocol/ServiceExchange.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// touxiang.php: account, login password, the JPEG in Base64; the frame goes without a digest.
struct AvatarUploadOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // account or password held the separator; nothing was sent
        NetworkFailure, // empty reply
        Stored,         // exactly "成功"
        NotStored       // anything else
    };
    Kind kind = Kind::NetworkFailure;
};

class AvatarUploadExchange : public ServiceExchange<AvatarUploadExchange, AvatarUploadOutcome>
{
public:
    static QString script() { return QStringLiteral("touxiang.php"); }

    static constexpr ServiceClient::Framing framing = ServiceClient::Framing::NoDigest;

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QByteArray& jpeg);
    // The body as posted.
    static QString body(const QString& userName, const QString& loginPassword,
                        const QByteArray& jpeg);
    static AvatarUploadOutcome judge(const ServiceReply& reply);
};
