#pragma once

#include <QString>

// The four paid verification queries: their business kinds (sent verbatim), their price
// and the message a "查询失败" reply gets.
class QueryKinds
{
public:
    static QString idCard() { return QStringLiteral("身份证查询"); }
    static QString phone() { return QStringLiteral("手机号查询"); }
    static QString bankCard() { return QStringLiteral("银行卡查询"); }
    static QString enterprise() { return QStringLiteral("企业工商查询"); }

    static bool isQueryKind(const QString& kind);
    // Every query costs 2 (yuan, paid in credit points); the amount line reads "2元".
    static constexpr double Price = 2.0;
    // The text a "查询失败" reply is shown with, before the service's error code.
    static QString failureText(const QString& kind);
    static QString failureTitle() { return QStringLiteral("本次查询不扣费"); }
};
