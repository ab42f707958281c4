/*
 * Caches price-lookup answers per key in two hashes: m_prices holds the positive prices and
 * m_refusals holds the reasons a key cannot be sent. A caller takes one sample row per unknown key
 * from toLookUp, sends requestFields for it, and passes each outcome to store. apply then copies
 * the known prices, or the refusals, onto the rows. Only Pending rows are sampled or changed, and
 * a network failure stores nothing, so its key is sampled again on the next toLookUp.
 */
#include "batch/core/BatchPrices.h"

#include "batch/core/BatchChecks.h"
#include "protocol/Amount.h"
#include "recharge/core/PriceLookupExchange.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"

namespace {

bool isUnsent(const BatchRow& row)
{
    // Only Pending counts as unsent; rows that are invalid, sent, answered or cancelled are
    // neither looked up nor changed.
    return row.status == BatchRowStatus::Pending;
}

} // namespace

QString BatchPrices::keyOf(const BatchRow& row)
{
    // The newline keeps the parts apart, so kind "A" with face value "BC" and kind "AB" with face
    // value "C" give different keys.
    return row.kind + QLatin1Char('\n') + row.faceValue + QLatin1Char('\n') +
           BatchChecks::carrierOf(row);
}

int BatchPrices::pageOf(const BatchRow& row)
{
    return RechargeKinds::pageOfBusinessKind(row.kind);
}

QList<BatchRow> BatchPrices::toLookUp(const QList<BatchRow>& rows) const
{
    QList<BatchRow> samples;
    // Within one call, three Pending rows sharing a key yield one sample, the first of them.
    QSet<QString> asked;
    for (const BatchRow& row : rows) {
        if (!isUnsent(row))
            continue;
        const QString key = keyOf(row);
        if (m_prices.contains(key) || m_refusals.contains(key) || asked.contains(key))
            continue;
        asked.insert(key);
        samples.append(row);
    }
    return samples;
}

QStringList BatchPrices::requestFields(const QString& userName, const QString& loginPassword,
                                       const BatchRow& row)
{
    RechargeState state;
    // The same face value goes into both the credit field and the data field of a fresh state, so
    // the state carries it whichever page the lookup is for.
    state.mobileFaceValue = row.faceValue;
    state.dataSize = row.faceValue;
    state.dataCarrier = BatchChecks::carrierOf(row);
    return PriceLookupExchange::requestFields(userName, loginPassword, state, pageOf(row),
                                              row.number);
}

void BatchPrices::store(const BatchRow& row, const PriceLookupOutcome& outcome)
{
    using Kind = PriceLookupOutcome::Kind;
    const QString key = keyOf(row);
    switch (outcome.kind) {
    case Kind::NetworkFailure:
        return;
    case Kind::Priced: {
        // A price that reads as 0 or less is kept as a refusal carrying the raw price text, so its
        // rows become invalid instead of being sent at that price.
        const double price = Amount::readDecimal(outcome.price);
        if (price > 0)
            m_prices.insert(key, price);
        else
            m_refusals.insert(key, QStringLiteral("价格有误：") + outcome.price);
        return;
    }
    case Kind::Error:
        m_refusals.insert(key, RechargeKinds::orderErrorPrefix(row.kind) + outcome.errorCode);
        return;
    case Kind::NoFaceValue:
        m_refusals.insert(key, QStringLiteral("无流量面值，暂不能充值 错误代码：10112"));
        return;
    case Kind::NoStock:
        m_refusals.insert(key, QStringLiteral("无库存，暂不能充值 错误代码：10112"));
        return;
    case Kind::Refused:
    case Kind::Other:
        m_refusals.insert(key, QStringLiteral("价格查询未成功：") + outcome.text);
        return;
    }
}

void BatchPrices::apply(QList<BatchRow>& rows) const
{
    for (BatchRow& row : rows) {
        if (!isUnsent(row))
            continue;
        const QString key = keyOf(row);
        // A refusal wins over a price, so a key found in both hashes makes its rows invalid.
        if (const auto refusal = m_refusals.constFind(key); refusal != m_refusals.cend()) {
            row.status = BatchRowStatus::Invalid;
            row.invalidReason = *refusal;
            row.price = 0;
        } else {
            // A key with no answer yet leaves the price at 0, which BatchRow treats as not known.
            row.price = m_prices.value(key, 0);
        }
    }
}

bool BatchPrices::isKnown(const BatchRow& row) const
{
    const QString key = keyOf(row);
    return m_prices.contains(key) || m_refusals.contains(key);
}

void BatchPrices::clear()
{
    // After clearing, the next toLookUp samples every Pending key again.
    m_prices.clear();
    m_refusals.clear();
}
