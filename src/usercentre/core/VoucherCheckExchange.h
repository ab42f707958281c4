#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// yanzhengdyj.php: account, login password, the voucher code. The whole reply is
// compared with the keywords.
struct VoucherCheckOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Verified,       // "成功"
        NotFound,       // "失败": unknown or used
        Other           // any other text, shown as it came
    };
    Kind kind = Kind::NetworkFailure;
};

class VoucherCheckExchange : public ServiceExchange<VoucherCheckExchange, VoucherCheckOutcome>
{
public:
    static QString script() { return QStringLiteral("yanzhengdyj.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& code);
    static VoucherCheckOutcome judge(const ServiceReply& reply);
};
