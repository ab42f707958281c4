/*
 * Builds the mobile credit page. RechargeKinds' face-value list is split: the first four go into a
 * combo box, the rest become tiles. Choosing from the combo stores the value, clears every tile
 * highlight and asks for a price. tileChosen resets the combo, so the two choosers never both show
 * a value. rechargeAgain sets the combo quietly, then leaves the number and tile work to
 * MobileNumberPage.
 */
#include "recharge/MobilePage.h"

#include "payment/core/PendingOrder.h"
#include "recharge/RechargeView.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "session/core/Session.h"
#include "ui/Fonts.h"
#include "ui/KitLabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int TileStep = 108;
constexpr int ValuesTop = 110;

} // namespace

MobilePage::MobilePage(RechargeView& view, QWidget* parent)
    : MobileNumberPage(view, RechargeKinds::MobilePage, QStringLiteral("支持移动/联通/电信"),
                       parent)
{
    setObjectName(QStringLiteral("mobilePage"));
    addCaption(QStringLiteral("充值面值："), ValuesTop);
    // The first four values are the small ones of the list below, the others tiles.
    const QStringList values = RechargeKinds::faceValues(RechargeKinds::MobilePage).mid(4);
    for (int i = 0; i < values.size(); ++i) {
        addTile(QStringLiteral("Tile") + values.at(i), values.at(i) + QStringLiteral("元"),
                values.at(i), InputLeft + (i % 4) * TileStep, ValuesTop + (i / 4) * 46);
    }

    KitLabel* smallCaption = addCaption(QStringLiteral("小额面值："), 206);
    m_smallValues = new QComboBox(this);
    m_smallValues->setAccessibleName(QStringLiteral("小额面值"));
    m_smallValues->setObjectName(nameOf(QStringLiteral("SmallValueList")));
    smallCaption->setBuddy(m_smallValues);
    m_smallValues->setFont(Fonts::yahei(11));
    m_smallValues->setGeometry(InputLeft, 206, 120, 32);
    for (const QString& value : RechargeKinds::faceValues(RechargeKinds::MobilePage).first(4))
        m_smallValues->addItem(value + QStringLiteral("元"), value);
    // Index −1 shows no choice until the user picks one.
    m_smallValues->setCurrentIndex(-1);
    // activated comes only from the user, never from setCurrentIndex.
    connect(m_smallValues, &QComboBox::activated, this,
            [this](int index) { chooseSmallValue(index); });

    addPriceLine(QStringLiteral("PriceLine"), QStringLiteral("96.50-100.00元"), 256);
    addSubmitButton(QStringLiteral("SubmitButton"), 306);
}

void MobilePage::chooseSmallValue(int index)
{
    // A logged-out session, or no item (−1), changes nothing.
    if (!session().loggedIn || index < 0)
        return;
    state().mobileFaceValue = m_smallValues->itemData(index).toString();
    view().dropPriceReplies(page());
    // A null tile clears the highlight from every tile.
    highlightOnly(nullptr);
    view().priceChoice(page());
}

void MobilePage::tileChosen()
{
    m_smallValues->setCurrentIndex(-1);
}

QString MobilePage::captureOrder(PendingOrder& order) const
{
    order.target = numberEdit()->text();
    order.denomination = state().mobileFaceValue;
    // The returned text is the carrier line's text; no carrier is written into the order here.
    return carrierText();
}

void MobilePage::rechargeAgain(const QString& number, const QString& faceValue, bool broadband)
{
    {
        QSignalBlocker quiet(m_smallValues);
        // A value with a tile clears the combo; a small value selects its item; any other value
        // clears it too, as findData returns −1.
        m_smallValues->setCurrentIndex(tileOf(faceValue) ? -1 : m_smallValues->findData(faceValue));
    }
    MobileNumberPage::rechargeAgain(number, faceValue, broadband);
}
