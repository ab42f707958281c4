/*
 * Holds the single table of recharge kinds, one RechargeKind row per page. all() builds it once on
 * first use, and it is then looked up by page number, business kind, price lookup keyword or
 * record type. Each row gathers the captions, number family, face values, price-field and
 * face-text functions, price refusal and order error prefix, so that per-kind differences live in
 * row fields. Lookups that find no row return null, an empty string, 0 or an empty list.
 */
#include "recharge/core/RechargeKinds.h"

#include "recharge/core/RechargeState.h"

namespace {

using PriceKind = PriceLookupOutcome::Kind;

QList<RechargeKind> kindRows()
{
    // One row per kind, in the strip's order. Adding a kind: a row here, its page.
    QList<RechargeKind> rows;
    // There are five rows, and append order sets their pages: mobile 1, data 2, tencent 3, fuel 4,
    // landline 5.
    rows.reserve(5);
    rows.append({
        .pageName = QStringLiteral("mobile"),
        .business = QStringLiteral("话费充值"),
        .lookup = QStringLiteral("话费"),
        .stripCaption = QStringLiteral("手机充值"),
        .stripIcon = QStringLiteral("strip_mobile"),
        .stripName = QStringLiteral("stripMobile"),
        .tabCaption = QStringLiteral("手机充值"),
        .numbers = NumberBook::Family::Mobile,
        .chosenValue = &RechargeState::mobileFaceValue,
        // The small values of the list first, then the tiles'.
        .faceValues = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"),
                       QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("100"),
                       QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("500")},
        .priceFields = [](const RechargeState& state, const QString& number) -> QStringList {
            // Mobile credit sends the typed number and the chosen face value. Its refusal is an
            // "错误" first field, which judge turns into an Error with a code.
            return {number, state.mobileFaceValue};
        },
        .priceRefusal = {QStringLiteral("错误"), false, PriceKind::Error,
                         QStringLiteral("地区维护或无面值，暂不能充值 错误代码：")},
        .orderDetails = 0,
        .recordTypes = {QStringLiteral("手机充值")},
        .orderError = QStringLiteral("地区维护或无面值，暂不能充值 错误代码："),
    });
    rows.append({
        .pageName = QStringLiteral("data"),
        .business = QStringLiteral("流量充值"),
        .lookup = QStringLiteral("流量"),
        .stripCaption = QStringLiteral("流量直充"),
        .stripIcon = QStringLiteral("strip_data"),
        .stripName = QStringLiteral("stripData"),
        .tabCaption = QStringLiteral("流量充值"),
        .numbers = NumberBook::Family::Mobile,
        .chosenValue = &RechargeState::dataSize,
        // Megabytes, except "1" (1G) and "2048" (2G).
        .faceValues = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                       QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                       QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("2048")},
        .faceText = [](const QString& size, const QString&) -> QString {
            // "1" becomes "1G", "2048" becomes "2G", and any other size such as "500" becomes
            // "500M".
            if (size == QLatin1String("1"))
                return QStringLiteral("1G");
            if (size == QLatin1String("2048"))
                return QStringLiteral("2G");
            return size + QLatin1Char('M');
        },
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
    // The Tencent row has no chosenValue member pointer. Its face text depends on both the count
    // and the product.
    rows.append({
        .pageName = QStringLiteral("tencent"),
        .business = QStringLiteral("腾讯充值"),
        .lookup = QStringLiteral("腾讯系列"),
        .stripCaption = QStringLiteral("腾讯系列直充"),
        .stripIcon = QStringLiteral("strip_tencent"),
        .stripName = QStringLiteral("stripTencent"),
        .tabCaption = QStringLiteral("腾讯充值"),
        .numbers = NumberBook::Family::Tencent,
        .chosenValue = nullptr,
        // Q币 by count, a product by months.
        .faceText = [](const QString& count, const QString& product) -> QString {
            // Count "2" with no product, or with "Q币充值", gives "2个"; count "3" with a product P
            // gives "P 3月".
            if (product.isEmpty() || product == QStringLiteral("Q币充值"))
                return count + QStringLiteral("个");
            return product + QLatin1Char(' ') + count + QStringLiteral("月");
        },
        .priceFields = [](const RechargeState& state, const QString&) -> QStringList {
            // The product code and count come from the state, and the typed QQ number is not sent.
            return {state.tencentProductCode, state.tencentCount};
        },
        .priceRefusal = {QStringLiteral("无库存"), false, PriceKind::NoStock,
                         QStringLiteral("无库存，暂不能充值 错误代码：10112")},
        .orderDetails = 2,
        .recordTypes = {QStringLiteral("腾讯充值")},
        .orderError = QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码："),
    });
    rows.append({
        .pageName = QStringLiteral("fuel"),
        .business = QStringLiteral("油卡充值"),
        .lookup = QStringLiteral("加油卡"),
        .stripCaption = QStringLiteral("加油卡充值"),
        .stripIcon = QStringLiteral("strip_fuel"),
        .stripName = QStringLiteral("stripFuel"),
        .tabCaption = QStringLiteral("加油卡充值"),
        .numbers = NumberBook::Family::Fuel,
        .chosenValue = &RechargeState::fuelAmount,
        .priceFields = [](const RechargeState& state, const QString&) -> QStringList {
            // The company and amount are sent, and the card number is not.
            return {state.fuelCompany, state.fuelAmount};
        },
        .priceRefusal = {QStringLiteral("无面值"), false, PriceKind::NoFaceValue,
                         QStringLiteral("无加油卡面值，暂不能充值 错误代码：10112")},
        .orderDetails = 2,
        .recordTypes = {QStringLiteral("油卡充值")},
        .orderError = QStringLiteral("地区维护或库存不足，暂不能充值 错误代码："),
    });
    // Landline is the only row whose refusal is compared with the whole reply, and the only one
    // that sends three choice fields and has two record types.
    rows.append({
        .pageName = QStringLiteral("landline"),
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
        .lostPriceKeepsSubmit = true,
        .orderDetails = 2,
        .recordTypes = {QStringLiteral("固话充值"), QStringLiteral("宽带充值")},
        .orderError = QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码："),
        .detail2TellsApart = true,
    });
    // A row's page is its place in the table.
    for (int index = 0; index < rows.size(); ++index)
        rows[index].page = index + 1;
    // The loop before this return sets each row's page to its index plus one, which is what lets
    // ofPage read at page - 1.
    return rows;
}

} // namespace

const QList<RechargeKind>& RechargeKinds::all()
{
    // A function-local static is initialised once, even if the first calls are concurrent.
    // Pointers returned into it stay valid for the rest of the run.
    static const QList<RechargeKind> rows = kindRows();
    return rows;
}

const RechargeKind* RechargeKinds::ofPage(int page)
{
    // Page 0, a negative page or one past the last row gives null; page 3 reads index 2, the
    // Tencent row.
    return page >= 1 && page <= all().size() ? &all().at(page - 1) : nullptr;
}

const RechargeKind* RechargeKinds::ofBusiness(const QString& kind)
{
    // Each lookup is a linear scan that returns the first matching row.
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
        // Both "固话充值" and "宽带充值" lead to the landline row.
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
    // 0 means no such kind, since pages start at 1.
    return row ? row->page : 0;
}

int RechargeKinds::pageOfPriceLookupKind(const QString& kind)
{
    const RechargeKind* row = ofLookup(kind);
    return row ? row->page : 0;
}

const QStringList& RechargeKinds::faceValues(int page)
{
    // The static empty list keeps the returned reference valid when no row matches.
    static const QStringList none;
    const RechargeKind* row = ofPage(page);
    return row ? row->faceValues : none;
}

QString RechargeKinds::orderErrorPrefix(const QString& kind)
{
    const RechargeKind* row = ofBusiness(kind);
    // "腾讯充值" gives "渠道维护或库存不足，暂不能充值 错误代码：", and an unknown kind gives an empty prefix.
    return row ? row->orderError : QString();
}
