/*
 * Builds the fuel-card page. It holds the card number, two company radio buttons, five amount
 * tiles, the holder's phone, a price line, the submit button and a notice. The radio buttons share
 * this parent with no group, so Qt's auto-exclusivity lets only one be checked. Their toggled
 * handlers write the company into the shared state and show or hide the 1000 tile. checkCard gates
 * submission, and captureOrder copies the fields and the state into the order. rechargeAgain
 * refills the card, picks the company from the card's prefix, then chooses the recorded amount.
 */
#include "recharge/FuelPage.h"

#include "payment/core/PendingOrder.h"
#include "recharge/FaceValueTile.h"
#include "recharge/RechargeView.h"
#include "recharge/core/FuelCardRules.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "shell/Shell.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitLabel.h"
#include "ui/PlaceholderRule.h"
#include "ui/SystemMessageBox.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int CardTop = 24;
constexpr int CompanyTop = 62;
constexpr int AmountTop = 100;
constexpr int PhoneTop = 148;
constexpr int TileStep = 108;

// Radios are reached with Tab only, as the tiles are, and their text takes the caption colour.
QRadioButton* makeRadio(const QString& name, const QString& text, const QRect& geometry,
                        QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setFont(Fonts::yahei(12));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::TabFocus);
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, Colours::caption());
    button->setPalette(palette);
    return button;
}

} // namespace

QString FuelPage::noticeText()
{
    return QStringLiteral("注意事项：\r\n\r\n加油卡完成网上充值后，需到所属充值油卡当地加油站请工作"
                          "人员进行激活（圈存）"
                          "操作，否则充值金额将无法生效。发票等相关问题请联系客服。");
}

FuelPage::FuelPage(RechargeView& view, QWidget* parent)
    : RechargePage(view, RechargeKinds::FuelPage, parent)
{
    setObjectName(QStringLiteral("fuelPage"));

    addCaption(QStringLiteral("加油卡号："), CardTop);
    m_card = addEdit(QStringLiteral("CardEdit"), QStringLiteral("支持中国石化/中国石油"),
                     QRect(InputLeft, CardTop, 260, 32), Qt::black);

    m_petroChina = makeRadio(nameOf(QStringLiteral("PetroChinaButton")), QStringLiteral("中国石油"),
                             QRect(InputLeft, CompanyTop, 96, 28), this);
    // This is checked before the connections below, so it runs no handler; the company in the
    // state is not set here.
    m_petroChina->setChecked(true);
    addNote(QStringLiteral("PetroChinaNote"), QStringLiteral("以9开头的卡号"),
            QRect(InputLeft + 98, CompanyTop, 120, 28));
    m_sinopec = makeRadio(nameOf(QStringLiteral("SinopecButton")), QStringLiteral("中国石化"),
                          QRect(InputLeft + 232, CompanyTop, 96, 28), this);
    addNote(QStringLiteral("SinopecNote"), QStringLiteral("以100011开头的卡号"),
            QRect(InputLeft + 330, CompanyTop, 160, 28));

    addCaption(QStringLiteral("充值金额："), AmountTop);
    const QStringList amounts{QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                              QStringLiteral("500"), QStringLiteral("1000")};
    for (int i = 0; i < amounts.size(); ++i) {
        // Caption "50元" and stored value "50"; all five tiles lie in one row, 108 apart, so the
        // fifth starts at InputLeft + 432.
        addTile(QStringLiteral("Tile") + amounts.at(i), amounts.at(i) + QStringLiteral("元"),
                amounts.at(i), InputLeft + i * TileStep, AmountTop);
    }
    // 1000 yuan only for 中国石化 cards.
    tileOf(QStringLiteral("1000"))->hide();

    addCaption(QStringLiteral("手机号码："), PhoneTop);
    m_phone = addEdit(QStringLiteral("PhoneEdit"), QStringLiteral("输入持卡人手机号"),
                      QRect(InputLeft, PhoneTop, 260, 32), Qt::black);

    addPriceLine(QStringLiteral("PriceLine"), QStringLiteral("496.5-500元"), 192);
    addSubmitButton(QStringLiteral("SubmitButton"), 236);

    m_notice = addNote(QStringLiteral("Notice"), noticeText(), QRect(CaptionLeft, 292, 640, 110));
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notice->setWordWrap(true);
    m_notice->setFont(Fonts::yahei(10));

    // Checking one radio unchecks the other, which also emits toggled(false); only the `on` case
    // acts, so each switch runs one handler.
    connect(m_petroChina, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            choosePetroChina();
    });
    connect(m_sinopec, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseSinopec();
    });
}

void FuelPage::choosePetroChina()
{
    // Pending price replies for this page are dropped before the company changes.
    view().dropPriceReplies(page());
    tileOf(QStringLiteral("1000"))->hide();
    // The company is set first, so that the amount moved to 500 is priced for 中国石油.
    state().fuelCompany = QStringLiteral("中国石油");
    // A chosen 1000, now hidden, falls back to 500 and that tile is chosen through the view, so
    // the selection never rests on a hidden tile.
    if (state().fuelAmount == QStringLiteral("1000")) {
        state().fuelAmount = QStringLiteral("500");
        view().chooseValue(page(), tileOf(QStringLiteral("500")));
    }
}

void FuelPage::chooseSinopec()
{
    view().dropPriceReplies(page());
    // Showing the 1000 tile does not choose it; the current amount stays.
    tileOf(QStringLiteral("1000"))->show();
    state().fuelCompany = QStringLiteral("中国石化");
}

QString FuelPage::captureOrder(PendingOrder& order) const
{
    order.target = m_card->text();
    order.denomination = state().fuelAmount;
    order.detail1 = state().fuelCompany;
    order.detail2 = m_phone->text();
    // The text returned is the company name.
    return order.detail1;
}

void FuelPage::rechargeAgain(const QString& number, const QString& faceValue, bool)
{
    fillIn(m_card, number);
    // The company is settled before the amount, so the tile chosen next is the last change to the
    // page.
    chooseCompanyOf(number);
    // A value with no tile leaves the current choice as it is.
    if (FaceValueTile* tile = tileOf(faceValue))
        view().chooseValue(page(), tile);
}

void FuelPage::chooseCompanyOf(const QString& card)
{
    // For example, "1000113…" selects m_sinopec; any other text, even an empty one, selects
    // m_petroChina.
    QRadioButton* company = card.startsWith(QStringLiteral("100011")) ? m_sinopec : m_petroChina;
    // click() is used only on a change, so it runs the same toggled handlers as a user click.
    if (!company->isChecked())
        company->click();
}

bool FuelPage::checkCard()
{
    // Missing fields come first and only move the focus, with no message. The card is then checked
    // against the company, then the phone; the first failure stops the checks.
    if (PlaceholderRule::isMissing(m_card)) {
        m_card->setFocus();
        return false;
    }
    if (PlaceholderRule::isMissing(m_phone)) {
        m_phone->setFocus();
        return false;
    }
    QWidget* owner = view().shell().messageOwner();
    if (!FuelCardRules::cardMatches(state().fuelCompany, m_card->text())) {
        SystemMessageBox::show(owner, QStringLiteral("加油卡卡号有误"), QString(),
                               SystemMessageBox::IconError);
        m_card->setFocus();
        return false;
    }
    if (!FuelCardRules::phoneMatches(m_phone->text())) {
        SystemMessageBox::show(owner, QStringLiteral("手机号有误"), QString(),
                               SystemMessageBox::IconError);
        m_phone->setFocus();
        return false;
    }
    return true;
}
