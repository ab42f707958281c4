/*
 * Gives each Pending row its price, or marks it Invalid with a refusal text, by asking the price
 * lookup exchange once per distinct key and caching each answer in m_answers for the object's
 * lifetime. price() walks the rows, lookUp() builds one request from the signed-in session, and
 * priceRefusal() turns an unpriced outcome into the text a row carries.
 */
#include "BatchPriceList.h"

#include "batch/core/BatchChecks.h"
#include "recharge/core/PriceLookupExchange.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "session/core/AccountState.h"

#include <optional>

namespace {

// Only outcomes other than Priced, Refused and NetworkFailure reach here from lookUp; an Error
// becomes the business kind's order error prefix followed by the service's code.
QString priceRefusal(int page, const PriceLookupOutcome& outcome)
{
    using Kind = PriceLookupOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Error:
        return RechargeKinds::orderErrorPrefix(RechargeKinds::businessKind(page)) +
               outcome.errorCode;
    case Kind::NoFaceValue:
        return page == RechargeKinds::DataPage
                   ? QStringLiteral("无流量面值，暂不能充值 错误代码：10112")
                   : QStringLiteral("无面值，暂不能充值 错误代码：10112");
    case Kind::NoStock:
        return QStringLiteral("无库存，暂不能充值 错误代码：10112");
    default:
        return QStringLiteral("无法查询进货价：") + outcome.text;
    }
}

} // namespace

BatchPriceList::BatchPriceList(AccountState& account, ServiceClient& client)
    : m_account(account), m_client(client)
{
}

QString BatchPriceList::keyOf(const BatchRow& row)
{
    // The carrier is empty for every kind but data, so all credit rows of one face value share a
    // key: three 100 credit rows to different numbers cost one lookup.
    return row.kind + QLatin1Char('|') + BatchChecks::carrierOf(row) + QLatin1Char('|') +
           row.faceValue;
}

QCoro::Task<bool> BatchPriceList::price(QList<BatchRow>* rows)
{
    for (BatchRow& row : *rows) {
        if (row.status != BatchRowStatus::Pending)
            continue;
        const QString key = keyOf(row);
        // Refusals are cached as well, so a later row with the same key turns Invalid without a
        // second request.
        if (!m_answers.contains(key)) {
            const std::optional<Answer> answer = co_await lookUp(row);
            // Rows already handled keep their price or refusal; this row and every later one stay
            // as they were.
            if (!answer)
                co_return false;
            m_answers.insert(key, *answer);
        }
        const Answer& answer = m_answers[key];
        if (answer.refusal.isEmpty()) {
            row.price = answer.price;
        } else {
            row.status = BatchRowStatus::Invalid;
            row.invalidReason = answer.refusal;
        }
    }
    co_return true;
}

// Taken by value, so the coroutine frame holds its own copy across the co_await.
QCoro::Task<std::optional<BatchPriceList::Answer>> BatchPriceList::lookUp(BatchRow row)
{
    const int page = RechargeKinds::pageOfBusinessKind(row.kind);
    RechargeState state;
    state.mobileFaceValue = row.faceValue;
    state.dataSize = row.faceValue;
    state.dataCarrier = BatchChecks::carrierOf(row);
    const Session& session = m_account.session();
    const QStringList fields = PriceLookupExchange::requestFields(
        session.userName, session.loginPassword, state, page, row.number);
    const PriceLookupOutcome outcome = co_await PriceLookupExchange::run(m_client, fields, page);
    switch (outcome.kind) {
    case PriceLookupOutcome::Kind::Refused:
    case PriceLookupOutcome::Kind::NetworkFailure:
        co_return std::nullopt;
    case PriceLookupOutcome::Kind::Priced:
        co_return Answer{outcome.price.toDouble(), {}};
    default:
        co_return Answer{0, priceRefusal(page, outcome)};
    }
}
