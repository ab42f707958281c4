/*
 * Builds the panel for opening the professional level: account and price rows, the balance, an
 * optional cash voucher, the agreement box and the open button. The open button is enabled only
 * while the agreement is ticked. Ticking the voucher box shows a code field and "使用", and a
 * verified voucher, flagged in m_voucherAccepted, lowers the button's price by 300. open() checks
 * the agreement, the voucher and the balance, asks for confirmation and sends the exchange. Once
 * the level is opened, it forces a fresh login.
 */
#include "usercentre/OpenServiceView.h"

#include "protocol/Amount.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "usercentre/LevelForm.h"
#include "usercentre/core/AccountLevel.h"
#include "usercentre/core/OpenServiceExchange.h"
#include "usercentre/core/VoucherCheckExchange.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// The value of one cash voucher, taken off the opening price only.
constexpr double VoucherDiscount = 300;

// The professional level's price is looked up on each call rather than stored.
double fullPrice()
{
    return AccountLevel::price(AccountLevel::professional());
}

} // namespace

OpenServiceView::OpenServiceView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("OpenServiceView"));
    constexpr int Left = LevelForm::ValueLeft;

    LevelForm::caption(this, QStringLiteral("开通服务："), 30);
    auto* tile = new QLabel(this);
    tile->setObjectName(QStringLiteral("levelTile"));
    tile->setGeometry(Left, 30, 120, 36);
    tile->setPixmap(ArtLibrary::pixmap(QStringLiteral("tile_level_pro"), tile->size()));

    KitLabel* accountCaption = LevelForm::caption(this, QStringLiteral("开通账号："), 80);
    m_account = new QLineEdit(this);
    m_account->setObjectName(QStringLiteral("accountEdit"));
    m_account->setAccessibleName(QStringLiteral("开通账号"));
    accountCaption->setBuddy(m_account);
    m_account->setGeometry(Left, 84, 200, 28);
    m_account->setFont(Fonts::yahei(11));
    // The box is read-only; fillFigures writes the user name into it.
    m_account->setReadOnly(true);
    m_account->setStyleSheet(
        QStringLiteral("QLineEdit { color: rgb(96,96,96); border: 1px solid rgb(216,216,216);"
                       " background: rgb(249,249,249); padding-left: 4px; }"));

    LevelForm::caption(this, QStringLiteral("服务费用："), 130);
    // The price row always shows the full price; only the open button's caption follows the
    // voucher.
    m_price = new KitLabel(Amount::plain(fullPrice()) + QStringLiteral("元"),
                           Fonts::yahei(14, true), Colours::orange(), this);
    m_price->setObjectName(QStringLiteral("priceLabel"));
    m_price->setGeometry(Left, 130, 200, 36);

    m_balance = LevelForm::balanceRow(this, 180);

    m_voucherBox = new QCheckBox(QStringLiteral("现金抵用卷"), this);
    m_voucherBox->setObjectName(QStringLiteral("voucherBox"));
    m_voucherBox->setFont(Fonts::yahei(12));
    m_voucherBox->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(96,96,96); }"));
    m_voucherBox->setCursor(Qt::PointingHandCursor);
    m_voucherBox->adjustSize();
    // The box is centred vertically in the row that starts at 230, as LevelForm does for its own
    // rows.
    m_voucherBox->move(Left, 230 + (36 - m_voucherBox->height()) / 2);
    connect(m_voucherBox, &QCheckBox::clicked, this, &OpenServiceView::toggleVoucher);

    m_voucherFrame = new QWidget(this);
    m_voucherFrame->setObjectName(QStringLiteral("voucherFrame"));
    // The frame starts eight pixels right of the checkbox; at 30 pixels tall it sits at 233, three
    // below the row top.
    m_voucherFrame->setGeometry(m_voucherBox->geometry().right() + 8, 233, 130, 30);
    m_voucherFrame->setStyleSheet(
        QStringLiteral("#voucherFrame { border: 1px solid rgb(192,192,192); background: white; }"));
    m_voucher = new QLineEdit(m_voucherFrame);
    m_voucher->setObjectName(QStringLiteral("voucherEdit"));
    m_voucher->setAccessibleName(QStringLiteral("现金抵用卷号码"));
    m_voucher->setGeometry(4, 2, 122, 26);
    m_voucher->setFont(Fonts::yahei(10));
    m_voucher->setFrame(false);
    // The placeholder is real text in grey. eventFilter and voucherFieldEmpty tell it apart from a
    // typed code by comparing against voucherPlaceholder().
    m_voucher->setText(voucherPlaceholder());
    setVoucherColour(Colours::placeholder());
    m_voucher->installEventFilter(this);
    // The field and "使用" stay hidden until the voucher box is ticked.
    m_voucherFrame->hide();

    m_use = new KitButton(QStringLiteral("使用"), this);
    m_use->setObjectName(QStringLiteral("useButton"));
    m_use->setGeometry(m_voucherFrame->geometry().right() + 6, 233, 56, 30);
    m_use->setCaptionFont(Fonts::yahei(11));
    m_use->setCaptionColour(Qt::white);
    m_use->setHandCursor(true);
    m_use->setPictures(ArtLibrary::pixmap(QStringLiteral("button_blue_normal"), m_use->size()),
                       ArtLibrary::pixmap(QStringLiteral("button_blue_hover"), m_use->size()),
                       ArtLibrary::pixmap(QStringLiteral("button_blue_pressed"), m_use->size()),
                       ArtLibrary::pixmap(QStringLiteral("button_blue_disabled"), m_use->size()));
    m_use->hide();
    connect(m_use, &KitButton::clicked, this, [this] { verifyVoucher(); });

    m_agreement = LevelForm::agreementRow(this, 280, &m_agreementLink);
    connect(m_agreement, &QCheckBox::clicked, this, &OpenServiceView::toggleAgreement);
    connect(m_agreementLink, &KitLink::clicked, this, &OpenServiceView::showAgreement);

    m_open = LevelForm::bigButton(this, openCaption(fullPrice()), 330);
    m_open->setObjectName(QStringLiteral("openButton"));
    // The button starts disabled; toggleAgreement enables it while the agreement is ticked.
    BusyIndicator::setRuleEnabled(m_open, false);
    connect(m_open, &KitButton::clicked, this, [this] { open(); });

    auto* card = new QLabel(this);
    card->setObjectName(QStringLiteral("levelCard"));
    card->setGeometry(450, 24, 245, 392);
    card->setPixmap(ArtLibrary::pixmap(QStringLiteral("level_card_pro"), card->size()));
    auto* all = new KitLabel(QStringLiteral("<查看用户组全部功能>"), Fonts::yahei(10),
                             Colours::highlight(), this);
    all->setObjectName(QStringLiteral("allFeaturesText"));
    all->setAlignment(Qt::AlignCenter);
    all->setGeometry(450, 422, 245, 24);
}

// With a verified voucher the caller passes fullPrice() - 300, so the caption shows the lowered
// amount.
QString OpenServiceView::openCaption(double price)
{
    return Amount::plain(price) + QStringLiteral("元   开通");
}

void OpenServiceView::fillFigures()
{
    // Until this is called, the balance reads as zero and the account box is empty.
    m_balance->setText(LevelForm::balanceText(session().fundsBalance));
    m_account->setText(session().userName);
}

// The filter never consumes an event; every event is passed on to ViewBase.
bool OpenServiceView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the gained focus clears the placeholder; leaving the field leaves it as it is.
    if (watched == m_voucher && event->type() == QEvent::FocusIn &&
        m_voucher->text() == voucherPlaceholder()) {
        m_voucher->clear();
        setVoucherColour(Colours::caption());
    }
    return ViewBase::eventFilter(watched, event);
}

void OpenServiceView::setVoucherColour(const QColor& colour)
{
    QPalette palette = m_voucher->palette();
    palette.setColor(QPalette::Text, colour);
    m_voucher->setPalette(palette);
}

void OpenServiceView::switchLoggedIn(bool loggedOut)
{
    if (!loggedOut)
        return;
    // A voucher checked for one account is not offered to the next, nor the agreement the
    // account ticked.
    m_voucherBox->setChecked(false);
    // The toggles are called by hand because setChecked does not emit clicked, which is the signal
    // the boxes are connected to.
    toggleVoucher();
    m_agreement->setChecked(false);
    toggleAgreement();
    // The account and balance stay blank until fillFigures runs again.
    m_account->clear();
    m_balance->clear();
}

bool OpenServiceView::voucherFieldEmpty() const
{
    return m_voucher->text().isEmpty() || m_voucher->text() == voucherPlaceholder();
}

void OpenServiceView::toggleVoucher()
{
    // Any toggle drops an earlier verification, so unticking and ticking again requires a new
    // check.
    m_voucherAccepted = false;
    if (m_voucherBox->isChecked()) {
        m_voucher->setText(voucherPlaceholder());
        setVoucherColour(Colours::placeholder());
        // Ticking re-enables the field and "使用", which a previous verification left disabled.
        BusyIndicator::setRuleEnabled(m_voucher, true);
        m_voucherFrame->show();
        m_use->show();
        BusyIndicator::setRuleEnabled(m_use, true);
        return;
    }
    m_voucherFrame->hide();
    m_use->hide();
    BusyIndicator::setRuleEnabled(m_use, false);
    // Unticking restores the full price in the open button's caption.
    m_open->setText(openCaption(fullPrice()));
    m_voucher->setText(voucherPlaceholder());
    setVoucherColour(Colours::placeholder());
}

QCoro::Task<> OpenServiceView::verifyVoucher()
{
    QWidget* owner = shell().messageOwner();
    // An empty field or the untouched placeholder is refused before any request is sent.
    if (voucherFieldEmpty()) {
        MessageBox::warn(owner, QStringLiteral("请输入正确的现金抵用卷密码"));
        co_return;
    }
    // The code and its box stay as they were sent until the answer is in.
    BusyIndicator busy{m_use, m_voucher, m_voucherBox};
    const QStringList fields = VoucherCheckExchange::requestFields(
        session().userName, session().loginPassword, m_voucher->text());
    QPointer<OpenServiceView> self(this);
    const VoucherCheckOutcome outcome =
        co_await VoucherCheckExchange::run(*context().client(), fields);
    if (!self)
        co_return;
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    using Kind = VoucherCheckOutcome::Kind;
    switch (outcome.kind) {
    // On success the caption drops by 300 and the flag lets open() proceed. The field and button
    // stay disabled until the box is unticked.
    case Kind::Verified:
        MessageBox::inform(owner, QStringLiteral("现金抵用卷验证成功,可抵用300元相关费用,"),
                           QStringLiteral("恭喜"));
        m_open->setText(openCaption(fullPrice() - VoucherDiscount));
        m_voucherAccepted = true;
        // A verified voucher keeps "使用" and its field disabled.
        BusyIndicator::setRuleEnabled(m_use, false);
        BusyIndicator::setRuleEnabled(m_voucher, false);
        co_return;
    // NotFound leaves the field editable for another code.
    case Kind::NotFound:
        MessageBox::warn(owner,
                         QStringLiteral("未找到相关信息,或现金抵用卷已被使用,请确认后重新输入"));
        co_return;
    default:
        MessageBox::inform(owner, outcome.text);
        co_return;
    }
}

void OpenServiceView::toggleAgreement()
{
    BusyIndicator::setRuleEnabled(m_open, m_agreement->isChecked());
}

void OpenServiceView::showAgreement()
{
    // The page opens at the configured site origin plus the agreement path.
    PlatformActions::instance().openAddress(
        LevelForm::agreementAddress(context().config.siteOrigin));
}

QCoro::Task<> OpenServiceView::open()
{
    // The opening is refused silently when logged out or when the agreement is not ticked.
    if (!session().loggedIn || !m_agreement->isChecked())
        co_return;
    QWidget* owner = shell().messageOwner();
    // A voucher still being checked is not verified yet.
    if (m_voucherBox->isChecked() && !m_voucherAccepted) {
        MessageBox::warn(owner, QStringLiteral("请先验证现金抵用卷"));
        co_return;
    }
    // The charged price is fullPrice() - 300 with the voucher ticked, and fullPrice() without it.
    const double price = m_voucherBox->isChecked() ? fullPrice() - VoucherDiscount : fullPrice();
    // Only a shortfall beyond Amount::Tolerance counts as insufficient; a balance equal to the
    // price passes.
    if (session().fundsBalance - price < -Amount::Tolerance) {
        const int answer =
            MessageBox::show(owner, QStringLiteral("账户余额不足,点击确认进入账户余额充值界面"),
                             MessageBox::CancelConfirm, QString(), MessageBox::WarningIcon);
        if (answer == MessageBox::Confirmed) {
            // Confirming switches to the funds page; either way, nothing is sent.
            shell().showFundsPage(1);
        }
        co_return;
    }
    if (m_voucherBox->isChecked() && m_voucher->text().isEmpty())
        co_return;
    // With no code in the field, the request carries the fixed code "wu" in its place.
    const QString code = voucherFieldEmpty() ? QStringLiteral("wu") : m_voucher->text();
    // The generation is taken before the confirmation, which can outlast the view or the account.
    const AccountState::Generation askedUnder = account().generation();
    QPointer<OpenServiceView> self(this);
    // The confirmation names what is bought and what it costs.
    const int answer = MessageBox::show(
        owner,
        QStringLiteral("确认要开通相关服务吗？开通成功后将立即生效") +
            QStringLiteral("\r\n\r\n开通服务：") + AccountLevel::professional() +
            QStringLiteral("\r\n服务费用：") + Amount::plain(price) + QStringLiteral("元"),
        MessageBox::CancelConfirm, QString(), MessageBox::QuestionIcon);
    if (answer != MessageBox::Confirmed || !self || !account().isCurrent(askedUnder))
        co_return;

    // The voucher it was priced with stays as it is until the answer is in.
    BusyIndicator busy{m_open, m_voucherBox, m_voucher, m_agreement};
    const QStringList fields =
        OpenServiceExchange::requestFields(session().userName, session().loginPassword, code);
    // The account is bound before the wait, so it can still be used after the view has gone.
    AccountState& account = this->account();
    const OpenServiceOutcome outcome =
        co_await OpenServiceExchange::run(*context().client(), fields);
    // The service has opened the level: the next login loads it, whatever became of the
    // view meanwhile.
    const bool opened = !outcome.stale && outcome.kind == OpenServiceOutcome::Kind::Opened;
    if (!self) {
        if (opened)
            account.forceRelogin(askedUnder);
        co_return;
    }
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    // A refusal shows the service's text; the voucher and agreement stay as they were.
    if (!opened) {
        MessageBox::inform(owner, outcome.text);
        co_return;
    }
    MessageBox::inform(owner, QStringLiteral("开通成功,点击确认重新登录"), QStringLiteral("恭喜"));
    // forceRelogin runs only after the success box is closed, so the user reads the message first.
    account.forceRelogin(askedUnder);
}
