#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// zx.php: account, password. The whole reply is compared with "成功".
struct LogoutOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Success,        // exactly "成功"
        Other           // any other text, shown as it is
    };
    Kind kind = Kind::NetworkFailure;
};

class LogoutExchange : public ServiceExchange<LogoutExchange, LogoutOutcome>
{
public:
    static QString script() { return QStringLiteral("zx.php"); }

    static QStringList requestFields(const QString& account, const QString& password);
    static LogoutOutcome judge(const ServiceReply& reply);
};
