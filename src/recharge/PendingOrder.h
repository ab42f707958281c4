#pragma once

#include <QString>
#include <QStringList>

// The order the pay-password dialog sends, captured when the dialog opens. Values are
// copies: later edits in the views do not change it. A capture rewrites only the fields
// its kind uses; the others keep what an earlier capture left and are not sent.
struct PendingOrder
{
    QString Kind;         // business kind
    QString Target;       // number, card number or QQ number
    QString Denomination; // face value, data size, amount or count
    double Price = 0;     // yuan
    QString Detail1;      // carrier, company or product name
    QString Detail2;      // holder phone, product code or line type
    // The inputs of a paid verification query, in the order its request sends them.
    QStringList QueryFields;

    // The price as it is shown and sent: printf "%.13g".
    QString priceText() const;
};
