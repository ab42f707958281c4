#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// qiandao.php: account, login password, the terminal "PC". A reply holding "成功"
// anywhere is a claim: field 2 the new credit balance, 3 the amount, 5 the time credited.
struct SignInClaimOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Claimed,        // holds "成功" and all five fields
        Other           // anything else, a short "成功" reply too: shown as a refusal
    };
    Kind kind = Kind::NetworkFailure;
    double creditBalance = 0; // field 2
    QString amount;           // field 3
    QString creditedAt;       // field 5
};

class SignInClaimExchange : public ServiceExchange<SignInClaimExchange, SignInClaimOutcome>
{
public:
    static QString script() { return QStringLiteral("qiandao.php"); }
    // Sent with every claim.
    static QString terminal() { return QStringLiteral("PC"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword);
    static SignInClaimOutcome judge(const ServiceReply& reply);
};
