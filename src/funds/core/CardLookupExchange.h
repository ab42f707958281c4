#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// chaxunkaxinxi.php: account, login password, card number.
struct CardLookupOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        NotACardNumber, // the whole reply "不是正确的的银行卡号"
        Failed,         // the whole reply "失败"
        CreditCard,     // the whole reply "信用卡"
        Identified,     // "成功" with the bank name and the card remark
        Unidentified    // anything else: bank and remark are filled in by hand
    };
    Kind kind = Kind::NetworkFailure;
    QString bankName;
    QString remark;
    // Unidentified: the reply says the service has no record of the card.
    bool notFoundNotice = false;
};

class CardLookupExchange : public ServiceExchange<CardLookupExchange, CardLookupOutcome>
{
public:
    static QString script() { return QStringLiteral("chaxunkaxinxi.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& cardNumber);
    static CardLookupOutcome judge(const ServiceReply& reply);
};
