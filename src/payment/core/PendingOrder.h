#pragma once

#include <QString>
#include <QStringList>

// The order the pay-password dialog sends, captured when the dialog opens. Values are
// copies: later edits in the views do not change it. A capture rewrites only the fields
// its kind uses; the others keep what an earlier capture left and are not sent.
struct PendingOrder
{
    QString kind;         // business kind
    QString target;       // number, card number or QQ number
    QString denomination; // face value, data size, amount or count
    double price = 0;     // yuan
    QString detail1;      // carrier, company or product name
    QString detail2;      // holder phone, product code or line type
    // The inputs of a paid verification query, in the order its request sends them.
    QStringList queryFields;

    // The price as it is shown and sent: printf "%.13g".
    QString priceText() const;
    // What the order is for, as its boxes name it: "订单：话费充值 13800138000，支付金额
    // 9.9元" (a query names the number it checks, its last input).
    QString summary() const;
};
