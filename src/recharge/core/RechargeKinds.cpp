#include "recharge/core/RechargeKinds.h"

#include "recharge/core/RechargeState.h"

namespace {

using PriceKind = PriceLookupOutcome::Kind;

QList<RechargeKind> kindRows()
{
    // One row per kind, in the strip's order. Adding a kind: a row here, its page.
    QList<RechargeKind> rows;
    rows.append({
        .page = RechargeKinds::MobilePage,
        .business = QStringLiteral("话费充值"),
        .lookup = QStringLiteral("话费"),
        .stripCaption = QStringLiteral("手机充值"),
        .stripIcon = QStringLiteral("strip_mobile"),
        .stripName = QStringLiteral("stripMobile"),
        .tabCaption = QStringLiteral("手机充值"),
        .numbers = NumberBook::Family::Mobile,
        .chosenValue = &RechargeState::mobileFaceValue,
        .priceFields = [](const RechargeState& state, const QString& number) -> QStringList {
            return {number, state.mobileFaceValue};
        },
        .priceRefusal = {QStringLiteral("错误"), false, PriceKind::Error,
                         QStringLiteral("地区维护或无面值，暂不能充值 错误代码：")},
        .orderDetails = 0,
        .recordTypes = {QStringLiteral("手机充值")},
        .orderError = QStringLiteral("地区维护或无面值，暂不能充值 错误代码："),
    });
    rows.append({
        .page = RechargeKinds::DataPage,
        .business = QStringLiteral("流量充值"),
        .lookup = QStringLiteral("流量"),
        .stripCaption = QStringLiteral("流量直充"),
        .stripIcon = QStringLiteral("strip_data"),
        .stripName = QStringLiteral("stripData"),
        .tabCaption = QStringLiteral("流量充值"),
        .numbers = NumberBook::Family::Mobile,
        .chosenValue = &RechargeState::dataSize,
        // The carrier, not the number.
        .priceFields = [](const RechargeState& state, const QString&) -> QStringList {
            return {state.dataCarrier, state.dataSize};
        },
        .priceRefusal = {QStringLiteral("无面值"), false, PriceKind::NoFaceValue,
                         QStringLiteral("无流量面值，暂不能充值 错误代码：10112")},
        .orderDetails = 1,
        .recordTypes = {QStringLiteral("流量充值")},
        .orderError = QStringLiteral("地区维护或无面值，暂不能充值 错误代码："),
    });
    rows.append({
        .page = RechargeKinds::TencentPage,
        .business = QStringLiteral("腾讯充值"),
        .lookup = QStringLiteral("腾讯系列"),
        .stripCaption = QStringLiteral("腾讯系列直充"),
        .stripIcon = QStringLiteral("strip_tencent"),
        .stripName = QStringLiteral("stripTencent"),
        .tabCaption = QStringLiteral("腾讯充值"),
        .numbers = NumberBook::Family::Tencent,
        .chosenValue = nullptr,
        .priceFields = [](const RechargeState& state, const QString&) -> QStringList {
            return {state.tencentProductCode, state.tencentCount};
        },
        .priceRefusal = {QStringLiteral("无库存"), false, PriceKind::NoStock,
                         QStringLiteral("无库存，暂不能充值 错误代码：10112")},
        .orderDetails = 2,
        .recordTypes = {QStringLiteral("腾讯充值")},
        .orderError = QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码："),
    });
    rows.append({
        .page = RechargeKinds::FuelPage,
        .business = QStringLiteral("油卡充值"),
        .lookup = QStringLiteral("加油卡"),
        .stripCaption = QStringLiteral("加油卡充值"),
        .stripIcon = QStringLiteral("strip_fuel"),
        .stripName = QStringLiteral("stripFuel"),
        .tabCaption = QStringLiteral("加油卡充值"),
        .numbers = NumberBook::Family::Fuel,
        .chosenValue = &RechargeState::fuelAmount,
        .priceFields = [](const RechargeState& state, const QString&) -> QStringList {
            return {state.fuelCompany, state.fuelAmount};
        },
        .priceRefusal = {QStringLiteral("无面值"), false, PriceKind::NoFaceValue,
                         QStringLiteral("无加油卡面值，暂不能充值 错误代码：10112")},
        .orderDetails = 2,
        .recordTypes = {QStringLiteral("油卡充值")},
        .orderError = QStringLiteral("地区维护或库存不足，暂不能充值 错误代码："),
    });
    rows.append({
        .page = RechargeKinds::LandlinePage,
        .business = QStringLiteral("固话充值"),
        .lookup = QStringLiteral("固话"),
        .stripCaption = QStringLiteral("固话/宽带充值"),
        .stripIcon = QStringLiteral("strip_landline"),
        .stripName = QStringLiteral("stripLandline"),
        .tabCaption = QStringLiteral("固话宽带充值"),
        .numbers = NumberBook::Family::Landline,
        .chosenValue = &RechargeState::landlineFaceValue,
        // The line type travels only with the order.
        .priceFields = [](const RechargeState& state, const QString& number) -> QStringList {
            return {state.landlineCarrier, state.landlineFaceValue, number};
        },
        // The whole reply; the price line goes back to "--" without a box.
        .priceRefusal = {QStringLiteral("无库存"), true, PriceKind::NoStock, QString()},
        .orderDetails = 2,
        .recordTypes = {QStringLiteral("固话充值"), QStringLiteral("宽带充值")},
        .orderError = QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码："),
        .detail2TellsApart = true,
    });
    Q_ASSERT(rows.size() == RechargeKinds::PageCount);
    return rows;
}

} // namespace

const QList<RechargeKind>& RechargeKinds::all()
{
    static const QList<RechargeKind> rows = kindRows();
    return rows;
}

const RechargeKind* RechargeKinds::ofPage(int page)
{
    return page >= 1 && page <= all().size() ? &all().at(page - 1) : nullptr;
}

const RechargeKind* RechargeKinds::ofBusiness(const QString& kind)
{
    for (const RechargeKind& row : all()) {
        if (row.business == kind)
            return &row;
    }
    return nullptr;
}

const RechargeKind* RechargeKinds::ofLookup(const QString& kind)
{
    for (const RechargeKind& row : all()) {
        if (row.lookup == kind)
            return &row;
    }
    return nullptr;
}

const RechargeKind* RechargeKinds::ofRecordType(const QString& type)
{
    for (const RechargeKind& row : all()) {
        if (row.recordTypes.contains(type))
            return &row;
    }
    return nullptr;
}

QString RechargeKinds::businessKind(int page)
{
    const RechargeKind* row = ofPage(page);
    return row ? row->business : QString();
}

QString RechargeKinds::priceLookupKind(int page)
{
    const RechargeKind* row = ofPage(page);
    return row ? row->lookup : QString();
}

int RechargeKinds::pageOfBusinessKind(const QString& kind)
{
    const RechargeKind* row = ofBusiness(kind);
    return row ? row->page : 0;
}

int RechargeKinds::pageOfPriceLookupKind(const QString& kind)
{
    const RechargeKind* row = ofLookup(kind);
    return row ? row->page : 0;
}

const QStringList& RechargeKinds::faceValues(int page)
{
    static const QStringList mobile{
        QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("3"),   QStringLiteral("5"),
        QStringLiteral("10"),  QStringLiteral("20"),  QStringLiteral("30"),  QStringLiteral("50"),
        QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("500")};
    static const QStringList data{
        QStringLiteral("10"),  QStringLiteral("20"),  QStringLiteral("30"),
        QStringLiteral("50"),  QStringLiteral("100"), QStringLiteral("200"),
        QStringLiteral("500"), QStringLiteral("1"),   QStringLiteral("2048")};
    static const QStringList none;
    if (page == MobilePage)
        return mobile;
    if (page == DataPage)
        return data;
    return none;
}

QString RechargeKinds::orderErrorPrefix(const QString& kind)
{
    const RechargeKind* row = ofBusiness(kind);
    return row ? row->orderError : QString();
}
