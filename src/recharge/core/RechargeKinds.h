#pragma once

#include <QString>
#include <QStringList>

// The five recharge pages and the texts that name them towards the service: the business
// kind of an order, the keyword of a price lookup and the wording of an order refused
// with "错误". Pages are numbered 1 to 5 as the navigation strip orders them.
class RechargeKinds
{
public:
    enum Page
    {
        MobilePage = 1,
        DataPage = 2,
        TencentPage = 3,
        FuelPage = 4,
        LandlinePage = 5
    };
    static constexpr int PageCount = 5;

    // "话费充值", "流量充值", "腾讯充值", "油卡充值", "固话充值"; empty for another number.
    static QString businessKind(int page);
    // "话费", "流量", "腾讯系列", "加油卡", "固话"; empty for another number.
    static QString priceLookupKind(int page);
    // The page of a business kind or a price lookup keyword; 0 when it names none.
    static int pageOfBusinessKind(const QString& kind);
    static int pageOfPriceLookupKind(const QString& kind);

    static bool isRechargeKind(const QString& kind) { return pageOfBusinessKind(kind) != 0; }

    // The face values page 1 or 2 offers, as they travel to the service: mobile credit's
    // small values "1" to "5", then its tiles "10" to "500"; mobile data's sizes in
    // megabytes, "1" for 1G and "2048" for 2G. Empty for the other pages.
    static const QStringList& faceValues(int page);

    // The text put before the service's error code when an order is answered "错误".
    static QString orderErrorPrefix(const QString& kind);
};
