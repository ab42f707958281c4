#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// What a new account is registered with, as typed.
struct Registration
{
    QString account;
    QString loginPassword;
    QString payPassword;
    QString realName;
    QString phone;
    QString smsCode;
};

// zhuce.php: account, login password, pay password, name, phone, SMS code.
struct RegisterOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Registered,     // exactly "注册成功"
        WrongCode,      // exactly "验证码不正确"
        NameTaken,      // exactly "存在"
        Other           // anything else, shown as it is
    };
    Kind kind = Kind::NetworkFailure;
};

class RegisterExchange : public ServiceExchange<RegisterExchange, RegisterOutcome>
{
public:
    static QString script() { return QStringLiteral("zhuce.php"); }
    // Nobody is logged in for it: its answer counts whatever login happens meanwhile.
    static constexpr ServiceClient::Scope scope = ServiceClient::Scope::NoAccount;

    static QStringList requestFields(const Registration& registration);
    static RegisterOutcome judge(const ServiceReply& reply);
};
