#pragma once

#include "protocol/ReplyFields.h"
#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// shuaxin.php: account, password. Success carries the account's figures in fields 3 to 16.
struct RefreshOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        OtherAccount,   // contains "刷新成功" but field 2 names another account
        Success,        // contains "刷新成功", names the account and carries fields 3 to 16
        Ignored         // anything else, including a success reply cut short
    };
    Kind kind = Kind::NetworkFailure;
    ReplyFields fields;
};

class RefreshExchange : public ServiceExchange<RefreshExchange, RefreshOutcome>
{
public:
    static constexpr int ReplyFieldCount = 16;

    static QString script() { return QStringLiteral("shuaxin.php"); }

    static QStringList requestFields(const QString& account, const QString& password);
    // account: the logged-in account the reply must name in field 2 (run's context).
    static RefreshOutcome judge(const QString& account, const ServiceReply& reply);
};
