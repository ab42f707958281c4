#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class ServiceClient;
struct ServiceReply;

// kaitong.php: account, login password, the voucher code ("wu" without one), "kt".
// The whole reply is compared with "成功".
struct OpenServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Opened,         // "成功"
        Other           // any other text, shown as it came
    };
    Kind kind = Kind::NetworkFailure;
    QString text;
    // The reply came back under another sign-in than its request's: dropped unseen.
    bool stale = false;
};

class OpenServiceExchange
{
public:
    static QString script() { return QStringLiteral("kaitong.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& voucherCode);
    static QCoro::Task<OpenServiceOutcome> run(ServiceClient& client, QStringList fields);
    static OpenServiceOutcome judge(const ServiceReply& reply);
};
