#include "recharge/core/PriceLookupExchange.h"

#include "protocol/ReplyFields.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"

QStringList PriceLookupExchange::requestFields(const QString& userName,
                                               const QString& loginPassword,
                                               const RechargeState& state, int page,
                                               const QString& numberText)
{
    QStringList fields{userName, loginPassword, RechargeKinds::priceLookupKind(page)};
    switch (page) {
    case RechargeKinds::MobilePage:
        fields << numberText << state.mobileFaceValue;
        break;
    case RechargeKinds::DataPage:
        // The carrier, not the number.
        fields << state.dataCarrier << state.dataSize;
        break;
    case RechargeKinds::TencentPage:
        fields << state.tencentProductCode << state.tencentCount;
        break;
    case RechargeKinds::FuelPage:
        fields << state.fuelCompany << state.fuelAmount;
        break;
    case RechargeKinds::LandlinePage:
        // The line type travels only with the order.
        fields << state.landlineCarrier << state.landlineFaceValue << numberText;
        break;
    default:
        break;
    }
    return fields;
}

PriceLookupOutcome PriceLookupExchange::judge(int page, const ServiceReply& reply)
{
    using Kind = PriceLookupOutcome::Kind;
    PriceLookupOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    const ReplyFields fields(reply.text);
    const QString status = fields.text(1);
    outcome.kind = Kind::Other;
    if (status == QStringLiteral("成功")) {
        // A success without its price is not one: the page keeps what it had.
        if (fields.has(2)) {
            outcome.kind = Kind::Priced;
            outcome.price = fields.text(2);
        }
        return outcome;
    }
    switch (page) {
    case RechargeKinds::MobilePage:
        if (status == QStringLiteral("错误")) {
            outcome.kind = Kind::Error;
            outcome.errorCode = fields.text(2);
        }
        break;
    case RechargeKinds::DataPage:
    case RechargeKinds::FuelPage:
        if (status == QStringLiteral("无面值"))
            outcome.kind = Kind::NoFaceValue;
        break;
    case RechargeKinds::TencentPage:
        if (status == QStringLiteral("无库存"))
            outcome.kind = Kind::NoStock;
        break;
    case RechargeKinds::LandlinePage:
        if (reply.text == QStringLiteral("无库存"))
            outcome.kind = Kind::NoStock;
        break;
    default:
        break;
    }
    return outcome;
}
