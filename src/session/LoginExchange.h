#pragma once

#include "protocol/ReplyFields.h"

#include <QString>

#include <qcoro/qcorotask.h>

class ServiceClient;
struct ServiceReply;

// denglu.php: account, password, client version, "PC".
struct LoginOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        WrongVersion,   // exactly "版本不正确"
        WrongPassword,  // exactly "登录失败", or a success reply with fewer than 36 fields
        Success,        // contains "登录成功" and carries all 36 fields
        Other           // any other text, shown as it is
    };
    Kind kind = Kind::NetworkFailure;
    QString text;
    // The reply came back under another sign-in than its request's: dropped unseen.
    bool stale = false;
    ReplyFields fields;
};

class LoginExchange
{
public:
    static constexpr int ReplyFieldCount = 36;

    static QCoro::Task<LoginOutcome> run(ServiceClient& client, QString account, QString password,
                                         QString clientVersion);
    static LoginOutcome judge(const ServiceReply& reply);
};
