/*
 * Builds the Tencent products page: a QQ number with a nickname lookup, and a choice between a
 * Q-coin count and a product from a list with a number of months. Any change to the choice, the
 * count or the months calls forgetPrice. The query-price button reads the choice into the view's
 * state as a product code and a count, then asks the view to price it. captureOrder builds the
 * order from the count and code stored by that last query, together with the QQ number and the
 * product caption as they are at capture time.
 */
#include "recharge/TencentPage.h"

#include "payment/core/PendingOrder.h"
#include "protocol/Amount.h"
#include "recharge/RechargeView.h"
#include "recharge/core/NicknameLookup.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "recharge/core/TencentProducts.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/PlaceholderRule.h"
#include "ui/SystemMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// These are the tops of the three rows; the query-price button is placed at QCoinTop − 4 and is 92
// px high, so it spans the Q-coin and product rows.
constexpr int QqTop = 30;
constexpr int QCoinTop = 100;
constexpr int ProductTop = 150;

// The caption colour is set through the WindowText palette role; with TabFocus the box is reached
// by Tab, but a mouse click does not move the focus onto it.
QCheckBox* makeCheckBox(const QString& name, const QString& text, const QRect& geometry,
                        QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setFont(Fonts::yahei(12));
    box->setGeometry(geometry);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, Colours::caption());
    box->setPalette(palette);
    box->setFocusPolicy(Qt::TabFocus);
    return box;
}

} // namespace

TencentPage::TencentPage(RechargeView& view, QWidget* parent)
    : RechargePage(view, RechargeKinds::TencentPage, parent)
{
    setObjectName(QStringLiteral("tencentPage"));

    addCaption(QStringLiteral("QQ号码："), QqTop);
    m_qq = addEdit(QStringLiteral("QqEdit"), QStringLiteral("请输入腾讯QQ号码"),
                   QRect(InputLeft, QqTop, 200, 32), Qt::black);
    // Installed after the placeholder rule, so it sees a focus loss before the rule does.
    m_qq->installEventFilter(this);
    m_nicknameButton = new KitButton(QStringLiteral("查询昵称"), this);
    m_nicknameButton->setObjectName(nameOf(QStringLiteral("NicknameButton")));
    m_nicknameButton->setCaptionFont(Fonts::yahei(11));
    m_nicknameButton->setGeometry(InputLeft + 208, QqTop, 84, 32);
    m_nicknameButton->setHandCursor(true);
    m_nicknameButton->setFocusPolicy(Qt::TabFocus);
    connect(m_nicknameButton, &KitButton::clicked, this, [this] { lookUpNickname(); });
    m_nickname =
        addNote(QStringLiteral("NicknameLine"), QString(), QRect(InputLeft + 300, QqTop, 162, 32));
    m_nickname->setFont(Fonts::yahei(11));
    m_nickname->setColour(Colours::highlight());

    m_qCoinBox = makeCheckBox(nameOf(QStringLiteral("QCoinBox")), QStringLiteral("Q币充值："),
                              QRect(CaptionLeft, QCoinTop, 98, 32), this);
    // Q-coins are the choice at the start, which is why the product list and the months field
    // start disabled below.
    m_qCoinBox->setChecked(true);
    m_count = addEdit(QStringLiteral("CountEdit"), QStringLiteral("充值数量"),
                      QRect(InputLeft, QCoinTop, 160, 32), Qt::black);
    addCaption(QStringLiteral("个"), QCoinTop, InputLeft + 166, 24);

    m_productBox = makeCheckBox(nameOf(QStringLiteral("ProductBox")), QStringLiteral("业务充值："),
                                QRect(CaptionLeft, ProductTop, 98, 32), this);
    m_products = new QComboBox(this);
    m_products->setAccessibleName(QStringLiteral("业务充值"));
    m_products->setObjectName(nameOf(QStringLiteral("ProductList")));
    m_products->setFont(Fonts::yahei(11));
    // A little room after the caption's colon.
    m_products->setGeometry(InputLeft + 8, ProductTop, 182, 32);
    // Each item's data holds its product code, but queryTencentPrice reads codes by index from
    // TencentProducts::all(). That only lines up while the items are added in the same order and
    // nothing else is added to the list.
    for (const TencentProduct& product : TencentProducts::all())
        m_products->addItem(product.caption, product.code);
    m_products->setCurrentIndex(0);
    BusyIndicator::setRuleEnabled(m_products, false);
    m_months = new QLineEdit(QStringLiteral("1"), this);
    m_months->setObjectName(nameOf(QStringLiteral("MonthsEdit")));
    m_months->setAccessibleName(QStringLiteral("月数"));
    m_months->setFont(Fonts::yahei(12));
    m_months->setGeometry(InputLeft + 198, ProductTop, 50, 32);
    BusyIndicator::setRuleEnabled(m_months, false);
    QPalette palette = m_months->palette();
    // This gives the months field the disabled fill while Q-coins are chosen.
    palette.setColor(QPalette::Disabled, QPalette::Base, Colours::disabledFill());
    m_months->setPalette(palette);
    addCaption(QStringLiteral("月"), ProductTop, InputLeft + 254, 24);

    const QSize querySize(72, 92);
    m_queryPrice = new KitButton(QStringLiteral("查询价格"), this);
    m_queryPrice->setObjectName(nameOf(QStringLiteral("QueryPriceButton")));
    m_queryPrice->setCaptionFont(Fonts::yahei(12));
    m_queryPrice->setPictures(ArtLibrary::pixmap(QStringLiteral("button_query_price"), querySize),
                              QPixmap(), QPixmap());
    m_queryPrice->setGeometry(QRect(QPoint(InputLeft + 292, QCoinTop - 4), querySize));
    m_queryPrice->setHandCursor(true);
    m_queryPrice->setFocusPolicy(Qt::TabFocus);
    m_queryPrice->setToolTip(QStringLiteral("查询价格"));
    // The button stays disabled until switchLoggedIn enables it at login.
    BusyIndicator::setRuleEnabled(m_queryPrice, false);
    connect(m_queryPrice, &KitButton::clicked, this, &TencentPage::queryTencentPrice);

    addPriceLine(QStringLiteral("PriceLine"), QStringLiteral("--"), 216);
    addSubmitButton(QStringLiteral("SubmitButton"), 266);

    // The two boxes act as one choice; every change of the choice forgets the price.
    connect(m_qCoinBox, &QCheckBox::clicked, this, [this] { chooseQCoin(true); });
    // clicked fires only for the user's clicks, so the setChecked calls in chooseQCoin do not loop
    // back here. Clicking an already checked box re-checks it through chooseQCoin, so the boxes
    // never end up both unchecked.
    connect(m_productBox, &QCheckBox::clicked, this, [this] { chooseQCoin(false); });
    // activated fires on the user's choice only, not on setCurrentIndex.
    connect(m_products, &QComboBox::activated, this, &TencentPage::resetPrice);
    connect(m_count, &QLineEdit::textChanged, this, &TencentPage::resetPrice);
    connect(m_months, &QLineEdit::textChanged, this, &TencentPage::resetPrice);
}

QString TencentPage::captureOrder(PendingOrder& order) const
{
    // The count and code come from the state stored by the last price query, not from the fields
    // as now typed. The empty return means no line is kept for this number in the recent numbers.
    order.target = m_qq->text();
    order.denomination = state().tencentCount;
    order.detail1 = orderedProduct();
    order.detail2 = state().tencentProductCode;
    return QString();
}

// The face value is taken as a Q-coin count, and the broadband flag is ignored. The price is then
// queried as if the button had been clicked.
void TencentPage::rechargeAgain(const QString& number, const QString& faceValue, bool)
{
    fillIn(m_qq, number);
    chooseQCoins(faceValue);
    queryTencentPrice();
}

void TencentPage::switchLoggedIn(bool loggedOut)
{
    RechargePage::switchLoggedIn(loggedOut);
    BusyIndicator::setRuleEnabled(m_queryPrice, !loggedOut);
}

QString TencentPage::orderedProduct() const
{
    return m_qCoinBox->isChecked() ? TencentProducts::qCoinCaption() : m_products->currentText();
}

void TencentPage::chooseQCoins(const QString& count)
{
    chooseQCoin(true);
    // If the count field has no placeholder rule, the count is left as it was.
    if (PlaceholderRule* rule = PlaceholderRule::of(m_count))
        rule->setValue(count);
}

void TencentPage::chooseQCoin(bool qCoin)
{
    m_qCoinBox->setChecked(qCoin);
    m_productBox->setChecked(!qCoin);
    BusyIndicator::setRuleEnabled(m_products, !qCoin);
    BusyIndicator::setRuleEnabled(m_months, !qCoin);
    resetPrice();
}

void TencentPage::resetPrice()
{
    forgetPrice();
}

void TencentPage::queryTencentPrice()
{
    // Both start from the last stored values, so a product choice with no usable entry re-sends
    // those values.
    QString code = state().tencentProductCode;
    QString count = state().tencentCount;
    const bool qCoin = m_qCoinBox->isChecked();
    if (qCoin) {
        code = TencentProducts::qCoinCode();
        count = m_count->text();
    } else {
        // The empty entry, or no entry, keeps the previous code and count.
        const int position = m_products->currentIndex();
        const QList<TencentProduct>& products = TencentProducts::all();
        // For example, after pricing 10 Q-coins, choosing an entry whose code is empty keeps the
        // Q-coin code and the count "10".
        if (position >= 0 && position < products.size() && !products.at(position).code.isEmpty()) {
            code = products.at(position).code;
            count = m_months->text();
        }
    }
    state().tencentProductCode = code;
    const int number = Amount::readWhole(count);
    // The count is stored in its normalised form (a typed "05" is stored as "5") before any check.
    // A count of zero or less still updates the state but asks for no price.
    state().tencentCount = QString::number(number);
    if (number <= 0)
        return;
    // A single Q-coin is refused with a notice; counts of 2 or more go on to the lookup.
    if (qCoin && number == 1) {
        SystemMessageBox::show(view().shell().messageOwner(),
                               QStringLiteral("Q币充值单次最少2个起"), QStringLiteral("提示"),
                               SystemMessageBox::IconInformation);
        return;
    }
    // The view's lookUpPrice still checks the login and the page's readyToPrice before asking.
    view().lookUpPrice(page());
}

QCoro::Task<> TencentPage::lookUpNickname()
{
    // With no QQ number given, the field gets the focus and nothing is asked.
    if (PlaceholderRule::isMissing(m_qq)) {
        m_qq->setFocus();
        co_return;
    }
    QPointer<TencentPage> self(this);
    // The nickname button shows as busy until this coroutine ends, including while it waits for
    // the lookup.
    BusyIndicator busy{m_nicknameButton};
    // The previous nickname is cleared first, so it is never shown beside a different number.
    m_nickname->clear();
    const QString typed = m_qq->text();
    AppContext& context = view().context();
    const NicknameOutcome outcome =
        co_await NicknameLookup::run(*context.client(), context.config.qqPortraitOrigin, typed);
    // An answer for a number the field no longer holds, or for a login that has ended, is
    // dropped.
    if (!self || outcome.stale || m_qq->text() != typed)
        co_return;
    const QString& nickname = outcome.nickname;
    if (!nickname.isEmpty()) {
        m_nickname->setText(nickname);
        co_return;
    }
    MessageBox::warn(view().shell().messageOwner(), QStringLiteral("未找到该QQ的昵称"));
}

bool TencentPage::eventFilter(QObject* watched, QEvent* event)
{
    // When the QQ field loses the focus while empty, the nickname of an earlier number is cleared.
    // The event always goes on to RechargePage's filter.
    if (watched == m_qq && event->type() == QEvent::FocusOut && m_qq->text().isEmpty())
        m_nickname->clear();
    return RechargePage::eventFilter(watched, event);
}
