/*
 * Builds the landline and broadband page. It holds a number field, two independent radio pairs
 * (line type and carrier), six face-value tiles, a price line and the submit button. Clicking a
 * radio writes its choice into the shared state and chooses the current face-value tile again,
 * which asks for a fresh price. Editing the number calls forgetPrice. readyToSubmit keeps a copy
 * of the number, which captureOrder later puts in the order.
 */
#include "recharge/LandlinePage.h"

#include "payment/core/PendingOrder.h"
#include "protocol/Amount.h"
#include "recharge/FaceValueTile.h"
#include "recharge/RechargeView.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/PlaceholderRule.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int NumberTop = 30;
constexpr int TypeTop = 76;
constexpr int CarrierTop = 110;
constexpr int ValuesTop = 150;
constexpr int TileStep = 108;

// Each radio has a fixed 112 × 28 size and joins the group it is given.
QRadioButton* makeRadio(const QString& name, const QString& text, int left, int top,
                        QButtonGroup* group, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setFont(Fonts::yahei(12));
    button->setGeometry(left, top, 112, 28);
    button->setFocusPolicy(Qt::TabFocus);
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, Colours::caption());
    button->setPalette(palette);
    group->addButton(button);
    return button;
}

} // namespace

LandlinePage::LandlinePage(RechargeView& view, QWidget* parent)
    : RechargePage(view, RechargeKinds::LandlinePage, parent)
{
    setObjectName(QStringLiteral("landlinePage"));

    addCaption(QStringLiteral("充值号码："), NumberTop);
    m_number = addEdit(QStringLiteral("NumberEdit"), QStringLiteral("格式：021-88888888"),
                       QRect(InputLeft, NumberTop, 260, 32), Colours::caption());

    // Two exclusive groups are needed because all four radios share this parent; without the
    // groups, auto-exclusivity would let only one of the four be checked.
    auto* types = new QButtonGroup(this);
    m_landline = makeRadio(nameOf(QStringLiteral("LandlineButton")), QStringLiteral("固话充值"),
                           InputLeft, TypeTop, types, this);
    m_broadband = makeRadio(nameOf(QStringLiteral("BroadbandButton")), QStringLiteral("宽带充值"),
                            InputLeft + 120, TypeTop, types, this);
    // setChecked emits no clicked signal, so these defaults do not write the state.
    m_landline->setChecked(true);
    auto* carriers = new QButtonGroup(this);
    m_telecom = makeRadio(nameOf(QStringLiteral("TelecomButton")), QStringLiteral("中国电信"),
                          InputLeft, CarrierTop, carriers, this);
    m_unicom = makeRadio(nameOf(QStringLiteral("UnicomButton")), QStringLiteral("中国联通"),
                         InputLeft + 120, CarrierTop, carriers, this);
    m_telecom->setChecked(true);

    addCaption(QStringLiteral("充值金额："), ValuesTop);
    const QStringList values{QStringLiteral("10"), QStringLiteral("20"),  QStringLiteral("30"),
                             QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("300")};
    // Four tiles to a row: "100" (i = 4) goes to column 0 of row 1, at top 150 + 46 = 196.
    for (int i = 0; i < values.size(); ++i) {
        addTile(QStringLiteral("Tile") + values.at(i), values.at(i) + QStringLiteral("元"),
                values.at(i), InputLeft + (i % 4) * TileStep, ValuesTop + (i / 4) * 46);
    }
    addPriceLine(QStringLiteral("PriceLine"), QStringLiteral("98.50-100.00元"), 250);
    addSubmitButton(QStringLiteral("SubmitButton"), 300);

    // Connected after the placeholder rule has put its text in.
    connect(m_number, &QLineEdit::textChanged, this, &LandlinePage::forgetPrice);
    // clicked fires on a user click or on click(), never on setChecked.
    connect(m_landline, &QRadioButton::clicked, this,
            [this] { chooseOption(&state().landlineType, QStringLiteral("固话")); });
    connect(m_broadband, &QRadioButton::clicked, this,
            [this] { chooseOption(&state().landlineType, QStringLiteral("宽带")); });
    connect(m_telecom, &QRadioButton::clicked, this,
            [this] { chooseOption(&state().landlineCarrier, QStringLiteral("电信")); });
    connect(m_unicom, &QRadioButton::clicked, this,
            [this] { chooseOption(&state().landlineCarrier, QStringLiteral("联通")); });
}

bool LandlinePage::readyToPrice()
{
    // The only check is that the placeholder rule does not see the number as missing; its format
    // is not checked.
    if (!PlaceholderRule::isMissing(m_number))
        return true;
    m_number->setFocus();
    return false;
}

bool LandlinePage::readyToSubmit()
{
    // This always succeeds; it only freezes the number the order will name.
    m_numberAtSubmission = m_number->text();
    return true;
}

QString LandlinePage::captureOrder(PendingOrder& order) const
{
    order.target = m_numberAtSubmission;
    order.denomination = state().landlineFaceValue;
    order.detail1 = state().landlineCarrier;
    order.detail2 = state().landlineType;
    // The summary is the carrier, then the type, for example "电信 固话".
    return order.detail1 + QLatin1Char(' ') + order.detail2;
}

void LandlinePage::rechargeAgain(const QString& number, const QString& faceValue, bool broadband)
{
    // The order is number, then line type (which may reprice the current value), then the recorded
    // value's tile.
    fillIn(m_number, number);
    chooseLineType(broadband);
    if (FaceValueTile* tile = tileOf(faceValue))
        view().chooseValue(page(), tile);
}

void LandlinePage::chooseLineType(bool broadband)
{
    QRadioButton* type = broadband ? m_broadband : m_landline;
    // click() is used only on a change, so the clicked handler records the type as a user click
    // would.
    if (!type->isChecked())
        type->click();
}

void LandlinePage::chooseOption(QString* field, const QString& value)
{
    *field = value;
    // The current face value is chosen again, so it is drawn and priced anew.
    FaceValueTile* tile = tileOf(QString::number(Amount::readWhole(state().landlineFaceValue)));
    // When no tile matches, the option is stored but nothing is chosen or priced again.
    if (tile)
        view().chooseValue(page(), tile);
}
