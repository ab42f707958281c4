#pragma once

#include "protocol/ReplyFields.h"
#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// denglu.php: account, password, client version, "PC".
struct LoginOutcome : ServiceOutcome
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
    ReplyFields fields;
};

class LoginExchange : public ServiceExchange<LoginExchange, LoginOutcome>
{
public:
    static constexpr int ReplyFieldCount = 36;

    static QString script() { return QStringLiteral("denglu.php"); }
    // Sent with every login.
    static QString terminal() { return QStringLiteral("PC"); }

    static QStringList requestFields(const QString& account, const QString& password,
                                     const QString& clientVersion);
    static LoginOutcome judge(const ServiceReply& reply);

    // The saved avatar a login reply announces (field 33 "1"): a plain GET of the file
    // fileBaseUrl + "zb_" + account + ".a", under the login being made; its bytes, empty
    // when the fetch failed.
    static QString savedAvatarUrl(const QString& fileBaseUrl, const QString& account);
    static QCoro::Task<ServiceReply> fetchSavedAvatar(ServiceClient& client, QString fileBaseUrl,
                                                      QString account);
};
