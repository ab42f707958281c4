#pragma once

#include "protocol/ServiceExchange.h"

#include <QList>
#include <QString>
#include <QStringList>

// One sign-in record of the records reply: five texts joined by "#".
struct SignInRecord
{
    QString orderNumber;
    QString method;
    QString terminal;
    QString income;
    QString timeStamp;

    static SignInRecord parse(const QString& entry);
    // The eight cells of a grid row: 订单号, 日期, 签到收入, 领取方式, 操作终端, 入账账户,
    // 到账时间, 状态.
    QStringList cells() const;
};

// qiandaojilu.php: account and login password.
struct SignInRecordsOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Loaded,         // field 1 "成功" with the five fields after it
        Other           // anything else, a short success included: shown whole
    };
    Kind kind = Kind::NetworkFailure;
    int count = 0;               // field 2
    double income = 0;           // field 3
    QString bestDay;             // field 4, the highest single-day income
    QString bestDayNote;         // field 5, the date of that day
    bool noRecords = false;      // field 6 "无记录"
    QList<SignInRecord> records; // field 6 split on "*&*"
};

class SignInRecordsExchange : public ServiceExchange<SignInRecordsExchange, SignInRecordsOutcome>
{
public:
    static QString script() { return QStringLiteral("qiandaojilu.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword);
    static SignInRecordsOutcome judge(const ServiceReply& reply);
};
