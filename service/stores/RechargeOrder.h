#pragma once

#include <QString>
#include <QtGlobal>

// One recharge order ("缴费充值记录"). recordType is the type text the records query lists:
// 手机充值, 流量充值, 油卡充值, 腾讯充值, 固话充值 or 宽带充值.
struct RechargeOrder
{
    QString id; // 16 digits
    QString account;
    QString business; // the business kind as sent: 话费充值, 流量充值, ...
    QString recordType;
    QString target;       // number, card number or QQ number
    QString denomination; // face value, data size, amount or count
    qint64 price = 0;     // cents charged from the credit points
    QString detail1;      // carrier, company or product name
    QString detail2;      // holder phone, product code or line type
    QString state;        // "处理中" until the recharge is done
    QString submittedAt;  // "yyyy-MM-dd HH:mm:ss"
    QString feedbackAt;   // "0000-00-00 00:00:00" until answered
};
