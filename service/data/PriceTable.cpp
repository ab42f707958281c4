/*
 * Prices top-up requests from fixed tables keyed by the client's choice strings. Each call returns
 * a Quote that holds either a price in cents or a refusal with a kind and a code. Each product
 * function reads its table with a default of 0, so a missing choice and the -1 marker both end as
 * refusals. kinds() holds one row per business, with two pricing lambdas that read different field
 * positions. ofBusiness() and ofLookup() find a row by name.
 */
#include "data/PriceTable.h"

#include <QHash>

namespace {

using Quote = PriceTable::Quote;

// A price of -1 marks a value that exists but is refused (see the callers).
using Prices = QHash<QString, qint64>;

Quote priced(qint64 cents)
{
    return Quote{Quote::Kind::Priced, cents, {}};
}

// A refusal carries a zero price and its code as Latin-1 text.
Quote refused(Quote::Kind kind, const char* code)
{
    return Quote{kind, 0, QString::fromLatin1(code)};
}

const Prices& mobilePrices()
{
    // Built once on first use. Keys are compared as exact strings, so "05" or " 5" misses and
    // comes out as NoFaceValue.
    static const Prices prices = {{QStringLiteral("1"), 105},    {QStringLiteral("2"), 205},
                                  {QStringLiteral("3"), 300},    {QStringLiteral("5"), 495},
                                  {QStringLiteral("10"), 990},   {QStringLiteral("20"), 1980},
                                  {QStringLiteral("30"), 2970},  {QStringLiteral("50"), 4950},
                                  {QStringLiteral("100"), 9850}, {QStringLiteral("200"), 19700},
                                  {QStringLiteral("300"), -1},   {QStringLiteral("500"), 49250}};
    return prices;
}

const Prices& dataPrices()
{
    static const Prices prices = {
        {QStringLiteral("10"), 300},   {QStringLiteral("20"), 500},  {QStringLiteral("30"), 700},
        {QStringLiteral("50"), 860},   {QStringLiteral("100"), 970}, {QStringLiteral("200"), 1460},
        {QStringLiteral("500"), 2940}, {QStringLiteral("1"), 4850},  {QStringLiteral("2048"), -1}};
    return prices;
}

const Prices& tencentUnitPrices()
{
    // The q-coin key comes from qCoinCode(), so this table and tencent()'s minimum count agree on
    // it.
    static const Prices prices = {
        {PriceTable::qCoinCode(), 98},     {QStringLiteral("222309"), 990},
        {QStringLiteral("2244800"), 1980}, {QStringLiteral("222301"), 970},
        {QStringLiteral("222302"), 970},   {QStringLiteral("222305"), 970},
        {QStringLiteral("222306"), 970},   {QStringLiteral("222308"), 970},
        {QStringLiteral("222312"), -1}};
    return prices;
}

const Prices& fuelPrices(const QString& company)
{
    static const Prices petroChina = {{QStringLiteral("50"), 4980},
                                      {QStringLiteral("100"), 9950},
                                      {QStringLiteral("200"), -1},
                                      {QStringLiteral("500"), 49650}};
    static const Prices sinopec = {{QStringLiteral("50"), 4980},
                                   {QStringLiteral("100"), 9950},
                                   {QStringLiteral("200"), 19880},
                                   {QStringLiteral("500"), 49650},
                                   {QStringLiteral("1000"), 99300}};
    // Any other company gets this empty table, so every amount is refused.
    static const Prices none;
    if (company == QStringLiteral("中国石油"))
        return petroChina;
    if (company == QStringLiteral("中国石化"))
        return sinopec;
    return none;
}

const Prices& landlinePrices(const QString& carrier)
{
    static const Prices telecom = {{QStringLiteral("10"), 990},   {QStringLiteral("20"), 1980},
                                   {QStringLiteral("30"), 2970},  {QStringLiteral("50"), 4950},
                                   {QStringLiteral("100"), 9850}, {QStringLiteral("300"), 29550}};
    static const Prices unicom = {{QStringLiteral("10"), 990},   {QStringLiteral("20"), 1980},
                                  {QStringLiteral("30"), 2970},  {QStringLiteral("50"), 4950},
                                  {QStringLiteral("100"), 9850}, {QStringLiteral("300"), -1}};
    // Any carrier other than the two named, including the third one isCarrier() accepts, gets this
    // empty table and is refused as NoStock.
    static const Prices none;
    if (carrier == QStringLiteral("电信"))
        return telecom;
    if (carrier == QStringLiteral("联通"))
        return unicom;
    return none;
}

// Only data() checks the carrier this way. fuel() and landline() reject unknown names through an
// empty table, and mobile() takes no carrier.
bool isCarrier(const QString& carrier)
{
    return carrier == QStringLiteral("移动") || carrier == QStringLiteral("联通") ||
           carrier == QStringLiteral("电信");
}

// Digits only, no sign, no leading blanks: the count exactly as the client writes it.
int countOf(const QString& text)
{
    // At most four digits, so the largest count is 9999 before the MaxTencentCount check. Leading
    // zeros pass: "007" gives 7.
    if (text.isEmpty() || text.size() > 4)
        return -1;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toInt();
}

} // namespace

PriceTable::Quote PriceTable::mobile(const QString& faceValue)
{
    // mobile() alone keeps the two refusals apart. "4" is absent and gives NoFaceValue, "300" maps
    // to -1 and gives Maintenance, and "100" gives 9850.
    const qint64 cents = mobilePrices().value(faceValue, 0);
    if (cents == 0)
        return refused(Quote::Kind::NoFaceValue, NoFaceValueCode);
    if (cents < 0)
        return refused(Quote::Kind::Maintenance, MaintenanceCode);
    return priced(cents);
}

PriceTable::Quote PriceTable::data(const QString& carrier, const QString& size)
{
    // Every carrier shares one size table. An unknown carrier yields 0 and is refused in the same
    // way as a missing size.
    const qint64 cents = isCarrier(carrier) ? dataPrices().value(size, 0) : 0;
    if (cents <= 0)
        return refused(Quote::Kind::NoFaceValue, NoFaceValueCode);
    return priced(cents);
}

PriceTable::Quote PriceTable::tencent(const QString& productCode, const QString& count)
{
    const qint64 unit = tencentUnitPrices().value(productCode, 0);
    // Checked before the count, so an unknown product is reported as NoStock even when the count
    // is also bad.
    if (unit <= 0)
        return refused(Quote::Kind::NoStock, NoStockCode);
    const int n = countOf(count);
    // The q-coin product needs at least two units and the others need one; the -1 from countOf()
    // fails either minimum.
    const int least = productCode == qCoinCode() ? 2 : 1;
    if (n < least || n > MaxTencentCount)
        return refused(Quote::Kind::BadCount, BadCountCode);
    // For example, product 222309 at 990 with count "3" gives 2970; the multiplication is done in
    // qint64.
    return priced(unit * n);
}

PriceTable::Quote PriceTable::fuel(const QString& company, const QString& amount)
{
    const qint64 cents = fuelPrices(company).value(amount, 0);
    if (cents <= 0)
        return refused(Quote::Kind::NoFaceValue, NoFaceValueCode);
    return priced(cents);
}

PriceTable::Quote PriceTable::landline(const QString& carrier, const QString& faceValue)
{
    const qint64 cents = landlinePrices(carrier).value(faceValue, 0);
    // Here a missing face value and a -1 entry both read as NoStock, not NoFaceValue.
    if (cents <= 0)
        return refused(Quote::Kind::NoStock, NoStockCode);
    return priced(cents);
}

namespace {

// A lookup's choices are fields 4 and 5 (the landline's number, field 6, is not priced); an
// order's face value is field 6, its details fields 8 and 9.
QList<PriceTable::Kind> kindRows()
{
    using Fields = const QStringList&;
    QList<PriceTable::Kind> rows;
    // QStringList::value() returns an empty string for an index past the end, so a short field
    // list reaches the price tables as an empty key and is refused.
    rows.append({QStringLiteral("话费充值"),
                 QStringLiteral("话费"),
                 5,
                 7,
                 [](Fields f) { return PriceTable::mobile(f.value(4)); },
                 [](Fields f) { return PriceTable::mobile(f.value(5)); },
                 QString(),
                 {QStringLiteral("手机充值")}});
    rows.append({QStringLiteral("流量充值"),
                 QStringLiteral("流量"),
                 5,
                 8,
                 [](Fields f) { return PriceTable::data(f.value(3), f.value(4)); },
                 [](Fields f) { return PriceTable::data(f.value(7), f.value(5)); },
                 QStringLiteral("无面值"),
                 {QStringLiteral("流量充值")}});
    rows.append({QStringLiteral("腾讯充值"),
                 QStringLiteral("腾讯系列"),
                 5,
                 9,
                 [](Fields f) { return PriceTable::tencent(f.value(3), f.value(4)); },
                 [](Fields f) { return PriceTable::tencent(f.value(8), f.value(5)); },
                 QStringLiteral("无库存"),
                 {QStringLiteral("腾讯充值")}});
    rows.append({QStringLiteral("油卡充值"),
                 QStringLiteral("加油卡"),
                 5,
                 9,
                 [](Fields f) { return PriceTable::fuel(f.value(3), f.value(4)); },
                 [](Fields f) { return PriceTable::fuel(f.value(7), f.value(5)); },
                 QStringLiteral("无面值"),
                 {QStringLiteral("油卡充值")}});
    rows.append({QStringLiteral("固话充值"),
                 QStringLiteral("固话"),
                 6,
                 9,
                 [](Fields f) { return PriceTable::landline(f.value(3), f.value(4)); },
                 [](Fields f) { return PriceTable::landline(f.value(7), f.value(5)); },
                 QStringLiteral("无库存"),
                 {QStringLiteral("固话充值"), QStringLiteral("宽带充值")}});
    return rows;
}

} // namespace

const QList<PriceTable::Kind>& PriceTable::kinds()
{
    // Initialised once, on the first call; C++ guarantees a single initialisation even under
    // concurrent first calls. The rows never change afterwards, so the pointers returned by
    // ofBusiness() and ofLookup() stay valid.
    static const QList<Kind> rows = kindRows();
    return rows;
}

const PriceTable::Kind* PriceTable::ofBusiness(const QString& business)
{
    // Linear scan in row order: the first match is returned, or nullptr when no row matches.
    for (const Kind& row : kinds()) {
        if (row.business == business)
            return &row;
    }
    return nullptr;
}

const PriceTable::Kind* PriceTable::ofLookup(const QString& lookup)
{
    for (const Kind& row : kinds()) {
        if (row.lookup == lookup)
            return &row;
    }
    return nullptr;
}
