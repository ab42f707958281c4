#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// zhmm.php: account, phone, image code. The service matches the code against the picture
// it drew for the cookie that travels with the request.
struct RecoverPasswordOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Recovered,      // exactly "成功"
        NoMatch,        // exactly "失败": account and phone do not belong together
        WrongCode,      // exactly "验证码不正确"
        HourlyLimit,    // exactly "一个小时内只能找回一次"
        SendFailed,     // exactly "发送不成功"
        Other           // anything else: nothing changes
    };
    Kind kind = Kind::NetworkFailure;
};

class RecoverPasswordExchange
    : public ServiceExchange<RecoverPasswordExchange, RecoverPasswordOutcome>
{
public:
    static QString script() { return QStringLiteral("zhmm.php"); }
    // Nobody is logged in for it: its answer counts whatever login happens meanwhile.
    static constexpr ServiceClient::Scope scope = ServiceClient::Scope::NoAccount;

    static QStringList requestFields(const QString& account, const QString& phone,
                                     const QString& code);
    static RecoverPasswordOutcome judge(const ServiceReply& reply);
};
