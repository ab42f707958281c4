/*
 * Checks the rows of a batch before anything is sent and turns checked rows into orders. check()
 * normalises each unsent row's kind and number, takes from problemOf() the first reason it cannot
 * go, rewrites a valid row's face value through faceValueOf(), and flags repeats by kind, number
 * and face value. Rows past Pending or Invalid are left untouched but still count as earlier rows
 * in the duplicate check.
 */
#include "batch/core/BatchChecks.h"

#include "batch/core/MobileCarrier.h"
#include "recharge/core/NumberBook.h"
#include "recharge/core/RechargeKinds.h"

#include <QHash>
#include <QSet>

namespace {

bool isDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// An 11-digit number beginning 13 to 19.
bool isMobileNumber(const QString& number)
{
    // Index 1 is read only after the size check, and isDigits limits it to 9 at most, so 13 to 19
    // is the accepted range.
    return number.size() == 11 && isDigits(number) && number.at(0) == QLatin1Char('1') &&
           number.at(1) >= QLatin1Char('3');
}

QString listText(const QString& kind)
{
    const int page = RechargeKinds::pageOfBusinessKind(kind);
    QStringList captions;
    for (const QString& value : RechargeKinds::faceValues(page))
        captions.append(NumberBook::faceText(kind, value));
    return captions.join(QStringLiteral("、"));
}

} // namespace

QString BatchChecks::businessKindOf(const QString& text)
{
    // Built once on first call; an empty column maps to mobile credit, and several words may name
    // one business kind.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        const auto add = [&map](int page, std::initializer_list<const char16_t*> words) {
            for (const char16_t* word : words)
                map.insert(QString::fromUtf16(word), RechargeKinds::businessKind(page));
        };
        add(RechargeKinds::MobilePage, {u"", u"话费", u"话费充值", u"手机充值", u"手机话费"});
        add(RechargeKinds::DataPage, {u"流量", u"流量充值", u"流量直充", u"手机流量"});
        add(RechargeKinds::TencentPage, {u"腾讯", u"腾讯充值", u"腾讯系列", u"Q币", u"q币", u"QQ"});
        add(RechargeKinds::FuelPage, {u"加油卡", u"油卡", u"油卡充值", u"加油卡充值"});
        add(RechargeKinds::LandlinePage,
            {u"固话", u"宽带", u"固话充值", u"宽带充值", u"固话宽带", u"固话/宽带"});
        return map;
    }();
    const QString trimmed = text.trimmed();
    // Unknown text comes back trimmed, so problemOf later reports it by its own name.
    return names.value(trimmed, trimmed);
}

QString BatchChecks::faceValueOf(const QString& kind, const QString& text)
{
    const int page = RechargeKinds::pageOfBusinessKind(kind);
    QString value = text.trimmed().toUpper();
    if (page == RechargeKinds::DataPage) {
        // Any gigabyte size other than 1 or 2 is refused here at once, without the list check.
        if (value.endsWith(QLatin1String("GB")) || value.endsWith(QLatin1String("G"))) {
            value.chop(value.endsWith(QLatin1String("GB")) ? 2 : 1);
            // 1G travels as "1", 2G as "2048".
            if (value.trimmed() == QLatin1String("1"))
                return QStringLiteral("1");
            if (value.trimmed() == QLatin1String("2"))
                return QStringLiteral("2048");
            return QString();
        }
        if (value.endsWith(QLatin1String("MB")))
            value.chop(2);
        else if (value.endsWith(QLatin1String("M")))
            value.chop(1);
        value = value.trimmed();
        // 1024 megabytes is the same size as 1G, so "1024MB" also becomes "1".
        if (value == QLatin1String("1024"))
            value = QStringLiteral("1");
    } else {
        if (value.endsWith(QStringLiteral("元")))
            value.chop(1);
        value = value.trimmed();
        // "100.00" as a spreadsheet may write a whole amount.
        const qsizetype point = value.indexOf(QLatin1Char('.'));
        // Cuts the decimals only when every digit after the point is zero and the point is not
        // first: "100.00" and "100." give "100", while "100.50" and ".5" stay as they are.
        if (point > 0 &&
            QStringView(value).mid(point + 1).count(QLatin1Char('0')) == value.size() - point - 1)
            value.truncate(point);
    }
    return RechargeKinds::faceValues(page).contains(value) ? value : QString();
}

QString BatchChecks::problemOf(const BatchRow& row)
{
    const int page = RechargeKinds::pageOfBusinessKind(row.kind);
    switch (page) {
    case RechargeKinds::MobilePage:
    case RechargeKinds::DataPage:
        break;
    case RechargeKinds::TencentPage:
        return QStringLiteral(
            "批量充值不支持腾讯系列：订单还需产品和数量，请在“腾讯系列直充”逐笔充值");
    case RechargeKinds::FuelPage:
        return QStringLiteral(
            "批量充值不支持加油卡：订单还需持卡人手机号，请在“加油卡充值”逐笔充值");
    case RechargeKinds::LandlinePage:
        return QStringLiteral(
            "批量充值不支持固话/宽带：订单还需运营商和类型，请在“固话/宽带充值”逐笔充值");
    default:
        return QStringLiteral("无法识别的类型“%1”：可填 话费 或 流量").arg(row.kind);
    }
    // Checks run in this order and the first failure is the row's reason; the face value is read
    // raw here, since faceValueOf does the normalising.
    if (row.number.isEmpty())
        return QStringLiteral("缺少号码");
    if (!isMobileNumber(row.number))
        return QStringLiteral("号码有误：应为以1开头的11位手机号码");
    // A data order names its carrier, so a number whose range MobileCarrier cannot place cannot be
    // sent as data.
    if (page == RechargeKinds::DataPage && MobileCarrier::ofNumber(row.number).isEmpty())
        return QStringLiteral("无法从号段判断运营商，流量无法充值");
    if (row.faceValue.trimmed().isEmpty())
        return QStringLiteral("缺少面值");
    if (faceValueOf(row.kind, row.faceValue).isEmpty())
        return QStringLiteral("面值“%1”不可充值，可选：%2").arg(row.faceValue, listText(row.kind));
    return QString();
}

void BatchChecks::check(QList<BatchRow>& rows)
{
    QSet<QString> seen;
    for (BatchRow& row : rows) {
        const bool unsent =
            row.status == BatchRowStatus::Pending || row.status == BatchRowStatus::Invalid;
        // Only unsent rows are normalised and re-checked; a row that already went out keeps its
        // values and status.
        if (unsent) {
            row.kind = businessKindOf(row.kind);
            row.number.remove(QLatin1Char(' '));
            row.invalidReason = problemOf(row);
            // An invalid row keeps the face value as written.
            if (row.invalidReason.isEmpty())
                row.faceValue = faceValueOf(row.kind, row.faceValue);
            row.status =
                row.invalidReason.isEmpty() ? BatchRowStatus::Pending : BatchRowStatus::Invalid;
            // Cleared so a re-check starts fresh; only a repeat found below sets it again.
            row.duplicate = false;
        }
        if (row.status == BatchRowStatus::Invalid)
            continue;
        const QString key =
            row.kind + QLatin1Char('\n') + row.number + QLatin1Char('\n') + row.faceValue;
        // Only an unsent row is flagged: a sent row followed by a Pending row with the same key
        // flags the Pending one, while two sent rows are never flagged.
        if (seen.contains(key)) {
            if (unsent)
                row.duplicate = true;
        } else {
            seen.insert(key);
        }
    }
}

QString BatchChecks::carrierOf(const BatchRow& row)
{
    if (RechargeKinds::pageOfBusinessKind(row.kind) != RechargeKinds::DataPage)
        return QString();
    return MobileCarrier::ofNumber(row.number);
}

QString BatchChecks::priceLookupKind(const BatchRow& row)
{
    return RechargeKinds::priceLookupKind(RechargeKinds::pageOfBusinessKind(row.kind));
}

PendingOrder BatchChecks::orderOf(const BatchRow& row)
{
    PendingOrder order;
    order.kind = row.kind;
    order.target = row.number;
    order.denomination = row.faceValue;
    order.price = row.price;
    // A data order names its carrier; mobile credit sends nothing after the price.
    order.detail1 = carrierOf(row);
    return order;
}
