#pragma once

#include <QString>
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
};
