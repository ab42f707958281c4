#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// zcyzm.php: the phone number a registration code is to be sent to.
struct SmsCodeOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Sent,           // exactly "发送成功"
        TooSoon,        // exactly "3分钟内只能发送一次验证码"
        SendFailed,     // exactly "发送失败"
        Other           // anything else
    };
    Kind kind = Kind::NetworkFailure;
};

class SmsCodeExchange : public ServiceExchange<SmsCodeExchange, SmsCodeOutcome>
{
public:
    static QString script() { return QStringLiteral("zcyzm.php"); }
    // Nobody is logged in for it: its answer counts whatever login happens meanwhile.
    static constexpr ServiceClient::Scope scope = ServiceClient::Scope::NoAccount;

    static QStringList requestFields(const QString& phone);
    static SmsCodeOutcome judge(const ServiceReply& reply);
};
