#include "recharge/DataPage.h"

#include "recharge/core/RechargeKinds.h"

namespace {

constexpr int TileStep = 108;
constexpr int ValuesTop = 110;

} // namespace

DataPage::DataPage(RechargeView& view, QWidget* parent)
    : MobileNumberPage(view, RechargeKinds::DataPage, QStringLiteral("支持移动/联通/电信 全国流量"),
                       parent)
{
    setObjectName(QStringLiteral("dataPage"));
    addCaption(QStringLiteral("充值面值："), ValuesTop);
    // Sizes travel in megabytes, except "1G", which travels as "1".
    const QList<QPair<QString, QString>> tiles{
        {QStringLiteral("10M"), QStringLiteral("10")},
        {QStringLiteral("20M"), QStringLiteral("20")},
        {QStringLiteral("30M"), QStringLiteral("30")},
        {QStringLiteral("50M"), QStringLiteral("50")},
        {QStringLiteral("100M"), QStringLiteral("100")},
        {QStringLiteral("200M"), QStringLiteral("200")},
        {QStringLiteral("500M"), QStringLiteral("500")},
        {QStringLiteral("1G"), QStringLiteral("1")},
        {QStringLiteral("2G"), QStringLiteral("2048")},
    };
    for (int i = 0; i < tiles.size(); ++i) {
        addTile(QStringLiteral("Tile") + tiles.at(i).first, tiles.at(i).first, tiles.at(i).second,
                InputLeft + (i % 4) * TileStep, ValuesTop + (i / 4) * 46);
    }
    addPriceLine(QStringLiteral("PriceLine"), QStringLiteral("8.6-9.7元"), 256);
    addSubmitButton(QStringLiteral("SubmitButton"), 306);
}
