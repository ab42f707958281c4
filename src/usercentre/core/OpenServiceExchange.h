#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// kaitong.php: account, login password, the voucher code ("wu" without one), "kt".
// The whole reply is compared with "成功".
struct OpenServiceOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Opened,         // "成功"
        Other           // any other text, shown as it came
    };
    Kind kind = Kind::NetworkFailure;
};

class OpenServiceExchange : public ServiceExchange<OpenServiceExchange, OpenServiceOutcome>
{
public:
    static QString script() { return QStringLiteral("kaitong.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& voucherCode);
    static OpenServiceOutcome judge(const ServiceReply& reply);
};
