#include "recharge/core/RechargeKinds.h"

#include <QStringList>

namespace {

const QStringList& businessKinds()
{
    static const QStringList kinds{QStringLiteral("话费充值"), QStringLiteral("流量充值"),
                                   QStringLiteral("腾讯充值"), QStringLiteral("油卡充值"),
                                   QStringLiteral("固话充值")};
    return kinds;
}

const QStringList& priceLookupKinds()
{
    static const QStringList kinds{QStringLiteral("话费"), QStringLiteral("流量"),
                                   QStringLiteral("腾讯系列"), QStringLiteral("加油卡"),
                                   QStringLiteral("固话")};
    return kinds;
}

} // namespace

QString RechargeKinds::businessKind(int page)
{
    return page >= 1 && page <= PageCount ? businessKinds().at(page - 1) : QString();
}

QString RechargeKinds::priceLookupKind(int page)
{
    return page >= 1 && page <= PageCount ? priceLookupKinds().at(page - 1) : QString();
}

int RechargeKinds::pageOfBusinessKind(const QString& kind)
{
    return int(businessKinds().indexOf(kind)) + 1;
}

int RechargeKinds::pageOfPriceLookupKind(const QString& kind)
{
    return int(priceLookupKinds().indexOf(kind)) + 1;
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
    switch (pageOfBusinessKind(kind)) {
    case MobilePage:
    case DataPage:
        return QStringLiteral("地区维护或无面值，暂不能充值 错误代码：");
    case FuelPage:
        return QStringLiteral("地区维护或库存不足，暂不能充值 错误代码：");
    case TencentPage:
    case LandlinePage:
        return QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码：");
    default:
        return QString();
    }
}
