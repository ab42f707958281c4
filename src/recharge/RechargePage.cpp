/*
 * Base widget for each recharge page. It builds captions, edits, face value tiles, the price line
 * and the submit button, giving each an object name prefixed by the page's kind. Tile presses and
 * submit clicks go to the RechargeView together with the page number. The choices and price flags
 * live in the view's RechargeState, reached through the view. The page keeps its tiles in build
 * order, plus the starting tile and price text, so that switchLoggedIn(true) can put them back;
 * captureStart() must run once the initial selection is drawn.
 */
#include "recharge/RechargePage.h"

#include "recharge/FaceValueTile.h"
#include "recharge/RechargeView.h"
#include "recharge/core/RechargeKinds.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlaceholderRule.h"

#include <QLineEdit>

namespace {

// Height of caption rows and of the price line.
constexpr int PageRowHeight = 32;
const QSize SubmitSize(120, 40);

} // namespace

RechargePage::RechargePage(RechargeView& view, int page, QWidget* parent)
    : QWidget(parent), m_view(view), m_page(page)
{
}

QString RechargePage::nameOf(const QString& part) const
{
    const RechargeKind* kind = RechargeKinds::ofPage(m_page);
    // A page number without a kind gives a name that is just the part.
    return (kind ? kind->pageName : QString()) + part;
}

RechargeState& RechargePage::state() const
{
    return m_view.state();
}

const Session& RechargePage::session() const
{
    return m_view.session();
}

FaceValueTile* RechargePage::tileOf(const QString& value) const
{
    // The first tile in build order holding this value wins; null when none does.
    for (FaceValueTile* tile : m_tiles) {
        if (tile->value() == value)
            return tile;
    }
    return nullptr;
}

void RechargePage::highlightOnly(FaceValueTile* chosen)
{
    // With null, no tile matches, so all are drawn unselected.
    for (FaceValueTile* tile : m_tiles)
        tile->setSelected(tile == chosen);
}

void RechargePage::captureStart()
{
    m_startTile = nullptr;
    // If several tiles are selected, the last one in build order is kept. as_const avoids
    // detaching the list.
    for (FaceValueTile* tile : std::as_const(m_tiles)) {
        if (tile->isSelected())
            m_startTile = tile;
    }
}

void RechargePage::restoreStart()
{
    // If captureStart() never ran, the start tile is null and every tile is turned off.
    highlightOnly(m_startTile);
    if (m_priceLine)
        m_priceLine->setText(m_startPrice);
}

QStringList RechargePage::priceFields() const
{
    const RechargeKind* kind = RechargeKinds::ofPage(m_page);
    // No kind, or a kind without a priceFields function, gives an empty field list.
    if (!kind || !kind->priceFields)
        return {};
    return kind->priceFields(state(), numberEdit()->text());
}

void RechargePage::rechargeAgain(const QString& number, const QString& faceValue, bool)
{
    // The broadband flag is ignored here. A face value with no tile leaves only the number filled
    // in.
    fillIn(numberEdit(), number);
    if (FaceValueTile* tile = tileOf(faceValue))
        m_view.chooseValue(m_page, tile);
}

void RechargePage::switchLoggedIn(bool loggedOut)
{
    // Logging in changes nothing here.
    if (!loggedOut)
        return;
    restoreStart();
    BusyIndicator::setRuleEnabled(m_submit, false);
}

void RechargePage::fillIn(QLineEdit* edit, const QString& text)
{
    // Goes through the field's placeholder rule when it has one, otherwise sets the text directly.
    if (PlaceholderRule* rule = PlaceholderRule::of(edit))
        rule->setValue(text);
    else
        edit->setText(text);
}

void RechargePage::forgetPrice()
{
    // Pending price replies for this page are dropped through the view before the flag is cleared.
    // addPriceLine() must have run, because the line is written unconditionally.
    m_view.dropPriceReplies(m_page);
    state().priceKnown(m_page) = false;
    m_priceLine->setText(QStringLiteral("--"));
    BusyIndicator::setRuleEnabled(m_submit, false);
}

KitLabel* RechargePage::addCaption(const QString& text, int top, int left, int width)
{
    auto* label = new KitLabel(text, Fonts::yahei(12), Colours::caption(), this);
    label->setGeometry(left, top, width, PageRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* RechargePage::addEdit(const QString& name, const QString& placeholder,
                                 const QRect& geometry, const QColor& focusedColour)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(nameOf(name));
    edit->setFont(Fonts::yahei(12));
    edit->setGeometry(geometry);
    new PlaceholderRule(edit, placeholder, focusedColour);
    return edit;
}

KitLabel* RechargePage::addNote(const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new KitLabel(text, Fonts::yahei(10), Colours::caption(), this);
    label->setObjectName(nameOf(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

FaceValueTile* RechargePage::addTile(const QString& name, const QString& caption,
                                     const QString& value, int left, int top)
{
    auto* tile = new FaceValueTile(caption, value, this);
    tile->setObjectName(nameOf(name));
    tile->move(left, top);
    // Each press reaches the view with this page's number; m_tiles keeps build order, which
    // tileOf() and captureStart() scan.
    connect(tile, &FaceValueTile::chosen, this, [this, tile] { m_view.chooseValue(m_page, tile); });
    m_tiles.append(tile);
    return tile;
}

void RechargePage::addPriceLine(const QString& name, const QString& initialText, int top)
{
    addCaption(QStringLiteral("充值价格："), top);
    auto* line = new KitLabel(initialText, Fonts::yahei(14, true), Colours::orange(), this);
    line->setObjectName(nameOf(name));
    // The line sits beside its caption at InputLeft (140) and is 300 px wide.
    line->setGeometry(InputLeft, top, 300, PageRowHeight);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_priceLine = line;
    // Remembered so restoreStart() can show the line's first text again.
    m_startPrice = initialText;
}

void RechargePage::addSubmitButton(const QString& name, int top)
{
    m_submit = new KitButton(QString(), this);
    m_submit->setObjectName(nameOf(name));
    m_submit->setGeometry(QRect(QPoint(InputLeft, top), SubmitSize));
    // The four pictures are normal, hover, pressed and disabled, each requested at 120 × 40.
    m_submit->setPictures(ArtLibrary::pixmap(QStringLiteral("button_submit_normal"), SubmitSize),
                          ArtLibrary::pixmap(QStringLiteral("button_submit_hover"), SubmitSize),
                          ArtLibrary::pixmap(QStringLiteral("button_submit_pressed"), SubmitSize),
                          ArtLibrary::pixmap(QStringLiteral("button_submit_disabled"), SubmitSize));
    m_submit->setHandCursor(true);
    m_submit->setFocusPolicy(Qt::TabFocus);
    m_submit->setToolTip(QStringLiteral("立即充值"));
    // Starts disabled until the page is priced.
    BusyIndicator::setRuleEnabled(m_submit, false);
    connect(m_submit, &KitButton::clicked, this, [this] { m_view.submitRecharge(m_page); });
}
