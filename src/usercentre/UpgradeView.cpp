/*
 * Builds the upgrade page: current level, balance, the upgrade targets as radio options with a
 * card picture and fee, a contact list fixed to "随机分配", the agreement tick, and "升级". The choice
 * lives in m_upgradeTarget (empty means nothing chosen), m_upgradeTargetPrice and
 * m_currentLevelPrice. selectTarget sets them and uncheckOptions clears the target. After each
 * change, toggleAgreement recomputes the reason text and whether "升级" is enabled. fillLevel
 * applies UpgradeTargets::forLevel to the session level. upgrade checks, asks for confirmation,
 * sends the request through UpgradeExchange, and forces a relogin once the service reports the
 * upgrade.
 */
#include "usercentre/UpgradeView.h"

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
#include "usercentre/core/UpgradeExchange.h"
#include "usercentre/core/UpgradeTargets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace {

// The pink of a chosen option's label; the contact list's style sheet uses the same colour.
const QColor Chosen(255, 128, 192);

// Card art per target, indexed like UpgradeTargets::names(). Index 0 is shown while nothing is
// chosen.
const char* const Cards[UpgradeTargets::Count] = {"level_card_standard", "level_card_custom",
                                                  "level_card_flagship"};

} // namespace

UpgradeView::UpgradeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("UpgradeView"));
    constexpr int Left = LevelForm::ValueLeft;

    LevelForm::caption(this, QStringLiteral("当前级别："), 30);
    m_level = new KitLabel(QString(), Fonts::yahei(14, true), Colours::highlight(), this);
    m_level->setObjectName(QStringLiteral("currentLevel"));
    m_level->setGeometry(Left, 30, 280, 36);

    LevelForm::caption(this, QStringLiteral("开通级别："), 80);
    m_group = new QButtonGroup(this);
    // Options are 100 pixels apart. Each option's id in the group equals its index into names()
    // and Cards.
    for (int i = 0; i < UpgradeTargets::Count; ++i) {
        auto* option = new QRadioButton(UpgradeTargets::names().at(i), this);
        option->setObjectName(QStringLiteral("targetOption%1").arg(i + 1));
        option->setFont(Fonts::yahei(11));
        option->setCursor(Qt::PointingHandCursor);
        option->setGeometry(Left + i * 100, 80, 98, 36);
        m_group->addButton(option, i);
        m_options[i] = option;
        // Only clicked is connected, and setChecked never emits clicked, so the programmatic
        // checks in selectTarget do not call back into it.
        connect(option, &QRadioButton::clicked, this, [this, i] { selectTarget(i); });
    }
    // Starts with no option highlighted.
    paintOptions(-1);

    LevelForm::caption(this, QStringLiteral("升级费用："), 130);
    m_fee = new KitLabel(QStringLiteral("0元"), Fonts::yahei(14, true), Colours::orange(), this);
    m_fee->setObjectName(QStringLiteral("feeLabel"));
    m_fee->setGeometry(Left, 130, 200, 36);

    m_balance = LevelForm::balanceRow(this, 180);

    KitLabel* contactCaption = LevelForm::caption(this, QStringLiteral("专属客服："), 230);
    m_contact = new QComboBox(this);
    m_contact->setObjectName(QStringLiteral("contactList"));
    m_contact->setAccessibleName(QStringLiteral("专属客服"));
    contactCaption->setBuddy(m_contact);
    m_contact->setGeometry(Left, 234, 140, 28);
    m_contact->setFont(Fonts::yahei(10));
    m_contact->addItem(QStringLiteral("随机分配"));
    m_contact->setCurrentIndex(0);
    // The style sheet keeps the pink text even while the list is disabled.
    m_contact->setStyleSheet(
        QStringLiteral("QComboBox, QComboBox:disabled { color: rgb(255,128,192); }"));
    // The list holds only "随机分配", and nothing in this view enables it.
    BusyIndicator::setRuleEnabled(m_contact, false);

    m_agreement = LevelForm::agreementRow(this, 280, &m_agreementLink);
    connect(m_agreement, &QCheckBox::clicked, this, &UpgradeView::toggleAgreement);
    connect(m_agreementLink, &KitLink::clicked, this, &UpgradeView::showAgreement);

    m_upgrade = LevelForm::bigButton(this, QStringLiteral("升级"), 330);
    m_upgrade->setObjectName(QStringLiteral("upgradeButton"));
    BusyIndicator::setRuleEnabled(m_upgrade, false);
    // The coroutine's task is discarded; upgrade runs on its own after the click.
    connect(m_upgrade, &KitButton::clicked, this, [this] { upgrade(); });

    // Why "升级" is greyed while a choice stays on screen that the account's level has
    // already reached.
    m_reason = new KitLabel(QString(), Fonts::yahei(10), Colours::orange(), this);
    m_reason->setObjectName(QStringLiteral("upgradeReason"));
    m_reason->setGeometry(Left, 380, 330, 28);

    m_card = new QLabel(this);
    m_card->setObjectName(QStringLiteral("targetCard"));
    m_card->setGeometry(450, 24, 245, 392);
    m_card->setPixmap(ArtLibrary::pixmap(QString::fromLatin1(Cards[0]), m_card->size()));
}

// -1, or any index outside the range, leaves every option plain; the chosen one gets bold pink.
void UpgradeView::paintOptions(int selected)
{
    for (int i = 0; i < UpgradeTargets::Count; ++i) {
        const bool chosen = i == selected;
        QFont font = m_options[i]->font();
        font.setBold(chosen);
        m_options[i]->setFont(font);
        const QColor colour = chosen ? Chosen : Colours::caption();
        m_options[i]->setStyleSheet(
            QStringLiteral("QRadioButton { color: %1; }").arg(colour.name()));
    }
}

void UpgradeView::selectTarget(int target)
{
    if (target < 0 || target >= UpgradeTargets::Count)
        return;
    // Checks the option itself so that selections made from fillLevel or resetChoice also show in
    // the group.
    m_options[target]->setChecked(true);
    paintOptions(target);
    m_card->setPixmap(ArtLibrary::pixmap(QString::fromLatin1(Cards[target]), m_card->size()));
    m_upgradeTarget = UpgradeTargets::names().at(target);
    m_upgradeTargetPrice = AccountLevel::price(m_upgradeTarget);
    // The current level's price is refreshed from the session level, with the previous value
    // passed along, so the fee follows a level change.
    m_currentLevelPrice = UpgradeTargets::currentLevelPrice(session().level, m_currentLevelPrice);
    m_fee->setText(UpgradeTargets::feeText(m_upgradeTargetPrice, m_currentLevelPrice));
    // Refreshes the reason text and the upgrade button for the new target.
    toggleAgreement();
}

void UpgradeView::uncheckOptions(bool enabled)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is turned off while
    // every option is cleared and then restored.
    m_group->setExclusive(false);
    for (QRadioButton* option : m_options) {
        option->setChecked(false);
        BusyIndicator::setRuleEnabled(option, enabled);
    }
    m_group->setExclusive(true);
    paintOptions(-1);
    m_upgradeTarget.clear();
    // m_currentLevelPrice is left as it is; only the target is dropped.
    m_upgradeTargetPrice = 0;
}

void UpgradeView::clearTarget()
{
    // A level outside the five names cannot be priced: nothing chosen, nothing to buy.
    uncheckOptions(false);
    m_fee->setText(UpgradeTargets::unknownFeeText());
    toggleAgreement();
}

void UpgradeView::fillLevel()
{
    const Session& s = session();
    m_level->setText(s.level);
    m_balance->setText(LevelForm::balanceText(s.fundsBalance));
    // Keep leaves the form untouched and Clear drops the choice. Any other change sets each
    // option's enabled state and may preselect a target.
    const UpgradeTargets::Options options = UpgradeTargets::forLevel(s.level);
    using Change = UpgradeTargets::Options::Change;
    if (options.change == Change::Keep)
        return;
    if (options.change == Change::Clear) {
        clearTarget();
        return;
    }
    for (int i = 0; i < UpgradeTargets::Count; ++i)
        BusyIndicator::setRuleEnabled(m_options[i], options.enabled[i]);
    // The figures never change the user's choice: only a form with nothing chosen yet
    // takes the level's first target. A chosen target is priced anew from the level.
    if (m_upgradeTarget.isEmpty() && options.selected >= 0) {
        selectTarget(options.selected);
        return;
    }
    // A target that was already chosen keeps its price, while the current level's price is read
    // again; for a target at 8000 and a level now worth 3000, upgrade charges 5000.
    m_currentLevelPrice = UpgradeTargets::currentLevelPrice(s.level, m_currentLevelPrice);
    if (!m_upgradeTarget.isEmpty())
        m_fee->setText(UpgradeTargets::feeText(m_upgradeTargetPrice, m_currentLevelPrice));
    toggleAgreement();
}

void UpgradeView::resetChoice()
{
    // Only a Set result with a target reselects it; any other result leaves the form unchanged.
    const UpgradeTargets::Options options = UpgradeTargets::forLevel(session().level);
    if (options.change == UpgradeTargets::Options::Change::Set && options.selected >= 0)
        selectTarget(options.selected);
}

bool UpgradeView::targetAboveLevel() const
{
    // A level outside the five names cannot be compared; it keeps the choice it has.
    const int level = AccountLevel::rank(session().level);
    // A current rank of 2 lets a rank-3 target through but greys "升级" for a rank-2 target.
    return level == 0 || AccountLevel::rank(m_upgradeTarget) > level;
}

void UpgradeView::switchLoggedIn(bool loggedOut)
{
    // Only logging out resets the form; a login is left to fillLevel.
    if (!loggedOut)
        return;
    m_level->clear();
    m_balance->clear();
    uncheckOptions(true);
    m_card->setPixmap(ArtLibrary::pixmap(QString::fromLatin1(Cards[0]), m_card->size()));
    m_currentLevelPrice = 0;
    m_fee->setText(QStringLiteral("0元"));
    // The agreement is ticked by each account for itself.
    m_agreement->setChecked(false);
    toggleAgreement();
}

void UpgradeView::toggleAgreement()
{
    // The reason appears only when a target is chosen that is not above the level. "升级" needs the
    // tick, a target and a reachable level all together.
    const bool reachable = m_upgradeTarget.isEmpty() || targetAboveLevel();
    m_reason->setText(reachable ? QString()
                                : QStringLiteral("当前级别已是") + session().level +
                                      QStringLiteral(",请选择更高的级别"));
    BusyIndicator::setRuleEnabled(m_upgrade, m_agreement->isChecked() &&
                                                 !m_upgradeTarget.isEmpty() && reachable);
}

void UpgradeView::showAgreement()
{
    // Opens the agreement page derived from the configured site origin.
    PlatformActions::instance().openAddress(
        LevelForm::agreementAddress(context().config.siteOrigin));
}

QCoro::Task<> UpgradeView::upgrade()
{
    // The same conditions that enable the button are checked again, along with a login, because a
    // click can arrive against a state that changed since; each failure returns silently.
    if (!session().loggedIn || !m_agreement->isChecked() || m_upgradeTarget.isEmpty() ||
        !targetAboveLevel())
        co_return;
    QWidget* owner = shell().messageOwner();
    const double fee = m_upgradeTargetPrice - m_currentLevelPrice;
    // The fee is the target price minus the current level's price. The balance falls short only
    // when it misses the fee by more than Amount::Tolerance.
    if (session().fundsBalance - fee < -Amount::Tolerance) {
        const int answer =
            MessageBox::show(owner, QStringLiteral("账户余额不足,点击确认进入账户余额充值界面"),
                             MessageBox::CancelConfirm, QString(), MessageBox::WarningIcon);
        if (answer == MessageBox::Confirmed) {
            shell().showFundsPage(1);
        }
        co_return;
    }
    // The target and the account generation are fixed before the modal box, because while it is
    // open the view may be deleted or another login may begin. self becomes null if the view is
    // deleted.
    const QString target = m_upgradeTarget;
    const AccountState::Generation askedUnder = account().generation();
    QPointer<UpgradeView> self(this);
    // The confirmation names what is bought and what it costs.
    const int answer = MessageBox::show(
        owner,
        QStringLiteral("确认要升级相关服务级别吗？开通成功后将立即生效,且无法撤回") +
            QStringLiteral("\r\n\r\n开通级别：") + target + QStringLiteral("\r\n升级费用：") +
            Amount::plain(fee) + QStringLiteral("元"),
        MessageBox::CancelConfirm, QString(), MessageBox::QuestionIcon);
    // Nothing is sent if the user declined, the view is gone, or the account changed while the box
    // was open.
    if (answer != MessageBox::Confirmed || !self || !account().isCurrent(askedUnder))
        co_return;

    // The target it was priced for stays chosen until the answer is in.
    BusyIndicator busy{m_upgrade, m_agreement, m_options[0], m_options[1], m_options[2]};
    const QStringList fields =
        UpgradeExchange::requestFields(session().userName, session().loginPassword, target);
    // The account is kept in a local so that forceRelogin can still be reached after the await,
    // when the view may no longer exist.
    AccountState& account = this->account();
    const UpgradeOutcome outcome = co_await UpgradeExchange::run(*context().client(), fields);
    // The service has raised the level: the next login loads it, whatever became of the
    // view meanwhile.
    const bool upgraded = !outcome.stale && outcome.kind == UpgradeOutcome::Kind::Upgraded;
    // If the view was deleted during the request, no message is shown; a successful upgrade still
    // forces the relogin.
    if (!self) {
        if (upgraded)
            account.forceRelogin(askedUnder);
        co_return;
    }
    // When ServiceNotices::settleShared reports that it handled the outcome, nothing more is shown
    // here.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    if (!upgraded) {
        // A failure shows the service's own text as a warning.
        MessageBox::warn(owner, outcome.text);
        co_return;
    }
    MessageBox::inform(owner, QStringLiteral("升级成功,点击确认重新登录"), QStringLiteral("恭喜"));
    // The relogin is tied to the generation the request was confirmed under.
    account.forceRelogin(askedUnder);
}
