#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class ServiceClient;
struct ServiceReply;

// touxiang.php: the body is the tag, the account, the login password and the JPEG in
// Base64, joined by the field separator, with no digest.
struct AvatarUploadOutcome
{
    enum class Kind
    {
        Refused,        // account or password held the separator; nothing was sent
        NetworkFailure, // empty reply
        Stored,         // exactly "成功"
        NotStored       // anything else
    };
    Kind kind = Kind::NetworkFailure;
    QString text;
    // The reply came back under another sign-in than its request's: dropped unseen.
    bool stale = false;
};

class AvatarUploadExchange
{
public:
    static QString script() { return QStringLiteral("touxiang.php"); }

    static QString body(const QString& userName, const QString& loginPassword,
                        const QByteArray& jpeg);
    static QCoro::Task<AvatarUploadOutcome> run(ServiceClient& client, QString userName,
                                                QString loginPassword, QByteArray jpeg);
    static AvatarUploadOutcome judge(const ServiceReply& reply);
};
