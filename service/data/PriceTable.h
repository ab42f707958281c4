#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The demo service's own prices for every recharge product, used both to answer the price
// lookup and to re-price an order. Face values are matched exactly as the client sends them.
class PriceTable
{
public:
    struct Quote
    {
        enum class Kind
        {
            Priced,
            Maintenance,
            NoFaceValue,
            NoStock,
            BadCount
        };
        Kind kind = Kind::NoFaceValue;
        qint64 cents = 0;
        QString code; // error code of a refusal

        bool priced() const { return kind == Kind::Priced; }
    };

    static constexpr auto MaintenanceCode = "10021";
    static constexpr auto NoFaceValueCode = "10112";
    static constexpr auto NoStockCode = "10112";
    static constexpr auto BadCountCode = "10031";
    static constexpr auto PriceMismatchCode = "10086";
    static constexpr int MaxTencentCount = 999;

    static QString qCoinCode() { return QStringLiteral("220612"); }

    // Mobile credit by face value ("1" ... "500").
    static Quote mobile(const QString& faceValue);
    // Mobile data by carrier ("移动", "联通", "电信") and size ("10" ... "500", "1" for 1G,
    // "2048").
    static Quote data(const QString& carrier, const QString& size);
    // Tencent product code and count (Q币 from 2, products from 1, at most MaxTencentCount).
    static Quote tencent(const QString& productCode, const QString& count);
    // Fuel card by company ("中国石油", "中国石化") and amount.
    static Quote fuel(const QString& company, const QString& amount);
    // Landline or broadband by carrier ("电信", "联通") and face value.
    static Quote landline(const QString& carrier, const QString& faceValue);

    // One recharge kind as the service serves it, a row in the shape of the client's
    // (RechargeKinds): its names, the fields of its lookup and of its order, how it is
    // priced and refused, and the record types its orders are listed under.
    struct Kind
    {
        QString business;     // the order's business kind ("话费充值")
        QString lookup;       // the price lookup's keyword ("话费")
        int lookupFields = 5; // account, login password, keyword, then the page's choices
        int orderFields = 7;  // 7, then one per detail the kind sends
        // The price of a lookup's request fields and of an order's request fields.
        Quote (*lookupQuote)(const QStringList& fields) = nullptr;
        Quote (*orderQuote)(const QStringList& fields) = nullptr;
        // The answer to a lookup it will not price; empty: "错误" and the quote's code.
        QString refusal;
        // The record type of its orders; the second (if any) for a broadband line, an order
        // whose detail 2 is "宽带".
        QStringList recordTypes;
    };
    // One row per kind, in the client's order.
    static const QList<Kind>& kinds();
    // The row of a business kind or a lookup keyword; null when none has it.
    static const Kind* ofBusiness(const QString& business);
    static const Kind* ofLookup(const QString& lookup);
};
