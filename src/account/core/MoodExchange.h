#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// shezhixinqing.php: account, login password, the new mood text.
struct MoodOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Stored,         // exactly "成功"
        Other           // the service's message
    };
    Kind kind = Kind::NetworkFailure;
};

class MoodExchange : public ServiceExchange<MoodExchange, MoodOutcome>
{
public:
    static QString script() { return QStringLiteral("shezhixinqing.php"); }
    static constexpr int ByteLimit = 100;

    // A text the input box accepts: not empty, at most 100 GBK bytes (50 Chinese characters).
    static bool acceptable(const QString& text);

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& mood);
    static MoodOutcome judge(const ServiceReply& reply);
};
