#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// moshi.php: account, login password, the mode "0" (manual) or "1" (automatic). A
// reply of exactly two fields is a success; their content is not read.
struct SignInModeOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        ModeSet,        // exactly two fields
        Other           // anything else, shown as it came
    };
    Kind kind = Kind::NetworkFailure;
};

class SignInModeExchange : public ServiceExchange<SignInModeExchange, SignInModeOutcome>
{
public:
    static QString script() { return QStringLiteral("moshi.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     bool automatic);
    static SignInModeOutcome judge(const ServiceReply& reply);
};
