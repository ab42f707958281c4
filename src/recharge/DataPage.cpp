/*
 * Builds the mobile data page on top of MobileNumberPage. It adds a caption, one tile per data
 * size listed by RechargeKinds, a price line and a submit button. captureOrder takes the typed
 * number, and it takes the size and carrier from the shared state rather than from the widgets.
 */
#include "recharge/DataPage.h"

#include "payment/core/PendingOrder.h"
#include "recharge/core/NumberBook.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"

#include <QLineEdit>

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
    const QStringList sizes = RechargeKinds::faceValues(RechargeKinds::DataPage);
    // Four tiles to a row: i = 5 lands in column 1, row 1, at InputLeft + 108 and 110 + 46 = 156.
    for (int i = 0; i < sizes.size(); ++i) {
        const QString caption =
            NumberBook::faceText(RechargeKinds::businessKind(RechargeKinds::DataPage), sizes.at(i));
        addTile(QStringLiteral("Tile") + caption, caption, sizes.at(i),
                InputLeft + (i % 4) * TileStep, ValuesTop + (i / 4) * 46);
    }
    addPriceLine(QStringLiteral("PriceLine"), QStringLiteral("8.6-9.7元"), 256);
    addSubmitButton(QStringLiteral("SubmitButton"), 306);
}

QString DataPage::captureOrder(PendingOrder& order) const
{
    order.target = numberEdit()->text();
    order.denomination = state().dataSize;
    // dataCarrier is the carrier the number lookup stored; it is empty while the number is
    // unchecked.
    order.detail1 = state().dataCarrier;
    return carrierText();
}
