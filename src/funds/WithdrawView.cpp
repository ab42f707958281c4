/*
 * Builds the withdrawal page, shows the session's bound card and balance, and sends a withdrawal.
 * Widgets sit at fixed positions with no layout. fill and switchLoggedIn only change what is
 * shown. withdraw first runs the local checks in WithdrawalRules and stops at the first refusal
 * with a message box. Otherwise it sends the request through WithdrawExchange and awaits the
 * reply. A completed withdrawal is written to the account state before anything checks whether the
 * view still exists; only after that are the notices and the form handled.
 */
#include "funds/WithdrawView.h"

#include "funds/BankCardDialog.h"
#include "funds/core/FundsAmount.h"
#include "funds/core/WithdrawExchange.h"
#include "funds/core/WithdrawalRules.h"
#include "protocol/Amount.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/ServiceNotices.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// Left edge of the card-row values. The available amount, both fields and the button sit 20 px
// further right, at 150.
constexpr int ValueLeft = 130;

// Set on the whole view, so it reaches every QLineEdit child; the :disabled rule greys a field
// whenever it is disabled.
const QString EditStyleWithDisabled = QStringLiteral(
    "QLineEdit { background: white; border: 1px solid rgb(192,192,192); padding: 0 6px; }"
    "QLineEdit:focus { border-color: rgb(0,136,255); }"
    "QLineEdit:disabled { background: rgb(236,236,236); }");

// Caption for the check messages and for the default failure box. The wrong-password and success
// boxes use captions of their own.
QString title()
{
    return QStringLiteral("提示");
}

} // namespace

// The constructor ends with switchLoggedIn(true), so a new view starts in the logged-out state:
// dashes in the card rows, empty fields and both buttons' enabling rule off.
WithdrawView::WithdrawView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("WithdrawView"));
    resize(705, 477);
    setStyleSheet(EditStyleWithDisabled);
    const QColor grey = Colours::caption();

    auto* heading = new KitLabel(QStringLiteral("提现的银行卡"), Fonts::yahei(15, true),
                                 QColor(51, 51, 51), this);
    heading->setObjectName(QStringLiteral("withdrawCardHeading"));
    heading->setGeometry(40, 24, 130, 32);

    m_cardButton = new KitButton(QStringLiteral("添加银行卡"), this);
    m_cardButton->setObjectName(QStringLiteral("cardButton"));
    m_cardButton->setCaptionFont(Fonts::yahei(11));
    m_cardButton->setHandCursor(true);
    m_cardButton->setGeometry(180, 25, 100, 30);
    // openCardDialog checks the login itself, so a click made while logged out does nothing.
    connect(m_cardButton, &KitButton::clicked, this, &WithdrawView::openCardDialog);

    // The three card rows are 34 px apart, at tops 72, 106 and 140.
    m_holder = row(QStringLiteral("持卡人:"), 72, QStringLiteral("cardHolderValue"));
    m_card = row(QStringLiteral("卡号:"), 106, QStringLiteral("cardNumberValue"));
    m_cardInfo = row(QStringLiteral("卡信息:"), 140, QStringLiteral("cardInfoValue"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("withdrawPicture"));
    picture->setPixmap(ArtLibrary::pixmap(QStringLiteral("withdraw_picture"), QSize(220, 150)));
    picture->setGeometry(450, 24, 220, 150);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("withdrawDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgb(224,228,234);"));
    divider->setGeometry(40, 192, 630, 2);

    auto* availableCaption =
        new KitLabel(QStringLiteral("可提现金额:"), Fonts::yahei(12), grey, this);
    availableCaption->setGeometry(40, 218, 100, 30);
    m_available = new KitLabel(QString(), Fonts::yahei(15, true), Colours::orange(), this);
    m_available->setObjectName(QStringLiteral("availableValue"));
    m_available->setGeometry(ValueLeft + 20, 216, 300, 32);

    auto* amountCaption =
        new KitLabel(QStringLiteral("本次提现金额:"), Fonts::yahei(12), grey, this);
    amountCaption->setGeometry(40, 270, 110, 34);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("withdrawAmountEdit"));
    amountCaption->setBuddy(m_amount);
    m_amount->setFont(Fonts::yahei(12));
    m_amount->setMaxLength(20);
    m_amount->setGeometry(ValueLeft + 20, 268, 220, 36);
    m_amount->installEventFilter(this);

    auto* passwordCaption = new KitLabel(QStringLiteral("支付密码:"), Fonts::yahei(12), grey, this);
    passwordCaption->setGeometry(40, 324, 110, 34);
    m_payPassword = new QLineEdit(this);
    m_payPassword->setObjectName(QStringLiteral("withdrawPayPasswordEdit"));
    passwordCaption->setBuddy(m_payPassword);
    m_payPassword->setFont(Fonts::yahei(12));
    m_payPassword->setEchoMode(QLineEdit::Password);
    m_payPassword->setMaxLength(32);
    m_payPassword->setGeometry(ValueLeft + 20, 322, 220, 36);

    m_withdraw = new KitButton(QStringLiteral("提 现"), this);
    m_withdraw->setObjectName(QStringLiteral("withdrawButton"));
    m_withdraw->setCaptionFont(Fonts::yahei(14));
    m_withdraw->setHandCursor(true);
    m_withdraw->setGeometry(ValueLeft + 20, 382, 140, 44);
    // The lambda ignores the Task that withdraw returns.
    connect(m_withdraw, &KitButton::clicked, this, [this] { withdraw(); });

    switchLoggedIn(true);
}

// Puts a caption at x 40 and a value label at ValueLeft on the same top. It returns only the value
// label, since the caption never changes. The "-" placeholder is the same text switchLoggedIn
// writes on logout.
KitLabel* WithdrawView::row(const QString& caption, int top, const QString& valueName)
{
    auto* label = new KitLabel(caption, Fonts::yahei(12), Colours::caption(), this);
    label->setGeometry(40, top, 80, 28);
    auto* value = new KitLabel(QStringLiteral("-"), Fonts::yahei(12), QColor(51, 51, 51), this);
    value->setObjectName(valueName);
    value->setGeometry(ValueLeft, top, 300, 28);
    return value;
}

// The card block is filled only when the session has a bound card number; otherwise it shows
// "------" rather than the logged-out "-". For example, bank name A and remark B read "A B". The
// available amount is always rewritten from fundsBalance, followed by " 元".
void WithdrawView::fill()
{
    const Session& s = session();
    if (!s.bankCardNumber.isEmpty()) {
        m_holder->setText(s.realName);
        m_card->setText(s.bankCardNumber);
        m_cardInfo->setText(s.bankName + QLatin1Char(' ') + s.bankCardRemark);
        m_cardButton->setText(QStringLiteral("修改银行卡"));
    } else {
        const QString none = QStringLiteral("------");
        m_holder->setText(none);
        m_card->setText(none);
        m_cardInfo->setText(none);
        m_cardButton->setText(QStringLiteral("添加银行卡"));
    }
    m_available->setText(Amount::money(s.fundsBalance) + QStringLiteral(" 元"));
}

void WithdrawView::resetForm()
{
    // A withdrawal on its way keeps what it was sent with on screen.
    if (!BusyIndicator::isHeld(m_amount)) {
        m_amount->clear();
        m_payPassword->clear();
    }
}

// A true argument means logged out. Logging in clears nothing and leaves the filling to fill. The
// buttons' enabling goes through BusyIndicator::setRuleEnabled rather than being set on the
// buttons directly.
void WithdrawView::switchLoggedIn(bool loggedOut)
{
    if (loggedOut) {
        for (KitLabel* value : {m_holder, m_card, m_cardInfo})
            value->setText(QStringLiteral("-"));
        m_cardButton->setText(QStringLiteral("添加银行卡"));
        m_available->clear();
        m_amount->clear();
        m_payPassword->clear();
    }
    BusyIndicator::setRuleEnabled(m_cardButton, !loggedOut);
    BusyIndicator::setRuleEnabled(m_withdraw, !loggedOut);
}

// The event is always passed on to ViewBase, so the normalising never swallows the focus-out.
bool WithdrawView::eventFilter(QObject* watched, QEvent* event)
{
    // The amount is written back as money whenever the field is left, also when empty.
    if (watched == m_amount && event->type() == QEvent::FocusOut)
        m_amount->setText(FundsAmount::normalized(m_amount->text()));
    return ViewBase::eventFilter(watched, event);
}

// The dialog is parented to the shell's message owner, not to this view.
void WithdrawView::openCardDialog()
{
    if (!session().loggedIn)
        return;
    BankCardDialog::open(context(), shell().messageOwner());
}

// The refusal boxes move focus to the field that must be corrected. NoCard and Pending leave the
// focus where it is, because no field on this page can fix them.
QCoro::Task<> WithdrawView::withdraw()
{
    if (!session().loggedIn)
        co_return;
    QWidget* owner = shell().messageOwner();
    const Session& s = session();
    using Refusal = WithdrawalRules::Refusal;
    // The check receives the raw typed text; the normalised form is made only for the request.
    const Refusal refusal =
        WithdrawalRules::check({s.bankCardNumber, s.fundsBalance, s.withdrawingFunds,
                                m_amount->text(), m_payPassword->text()});
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NoCard:
        MessageBox::show(owner, QStringLiteral("您尚未绑定提现银行卡,请先进行银行卡绑定"),
                         MessageBox::Confirm, title(), MessageBox::InformationIcon);
        co_return;
    case Refusal::BadAmount:
        MessageBox::show(owner, QStringLiteral("提现金额填写有误"), MessageBox::Confirm, title(),
                         MessageBox::ErrorIcon);
        m_amount->setFocus();
        co_return;
    case Refusal::AboveBalance:
        MessageBox::show(owner, QStringLiteral("提现金额不能大于账户资金"), MessageBox::Confirm,
                         title(), MessageBox::WarningIcon);
        m_amount->setFocus();
        co_return;
    case Refusal::BelowMinimum:
        MessageBox::show(owner, QStringLiteral("提现金额不能小于100元"), MessageBox::Confirm,
                         title(), MessageBox::WarningIcon);
        m_amount->setFocus();
        co_return;
    case Refusal::AboveMaximum:
        MessageBox::show(owner, QStringLiteral("单次提现金额不能大于3万元"), MessageBox::Confirm,
                         title(), MessageBox::WarningIcon);
        m_amount->setFocus();
        co_return;
    case Refusal::Pending:
        MessageBox::show(owner,
                         QStringLiteral("为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
                                        "请等待您账户中上一提现订单处理完成后再次提交"),
                         MessageBox::Confirm, title(), MessageBox::InformationIcon);
        co_return;
    case Refusal::NoPayPassword:
        MessageBox::show(owner, QStringLiteral("请输入支付密码"), MessageBox::Confirm, title(),
                         MessageBox::WarningIcon);
        m_payPassword->setFocus();
        co_return;
    }

    // The amount and the pay password stay as they were sent until the answer is in.
    BusyIndicator busy{m_withdraw, m_amount, m_payPassword};
    // The amount sent is the normalised text, so it matches what the field shows after focus-out.
    const QString amountText = FundsAmount::normalized(m_amount->text());
    const QStringList fields = WithdrawExchange::requestFields(s.userName, s.loginPassword,
                                                               m_payPassword->text(), amountText);
    AccountState& account = this->account();
    // Taken before the request goes out, and handed with the result to setWithdrawal.
    const AccountState::Generation askedUnder = account.generation();
    // Becomes null if the view is destroyed while the request is awaited.
    QPointer<WithdrawView> self(this);
    // The coroutine suspends here, and the view may be destroyed or the user logged out before it
    // resumes. The BusyIndicator lives until the coroutine ends, including at each co_return
    // below.
    const WithdrawOutcome outcome = co_await WithdrawExchange::run(*context().client(), fields);
    using Kind = WithdrawOutcome::Kind;
    // The service has taken the money out: the account follows it whatever became of the
    // view.
    if (!outcome.stale && outcome.kind == Kind::Withdrawn)
        account.setWithdrawal(askedUnder, outcome.fundsBalance, outcome.withdrawingFunds,
                              outcome.dueTime);
    // Once the view is gone, no box is shown and no member is touched. The account update above
    // has already been made.
    if (!self)
        co_return;
    // When settleShared reports it has dealt with the outcome, nothing more is shown. Its failures
    // appear in a kit box captioned "提现失败".
    if (ServiceNotices::settleShared(owner, outcome,
                                     ServiceNotices::FailureBox::kit(QStringLiteral("提现失败"))))
        co_return;

    switch (outcome.kind) {
    // Only the pay password is emptied, so the amount can be sent again as it is.
    case Kind::PayPasswordRefused:
        MessageBox::show(owner, QStringLiteral("支付密码验证错误,请重新填写"), MessageBox::Confirm,
                         QStringLiteral("提现失败"), MessageBox::ErrorIcon);
        m_payPassword->clear();
        break;
    // Both fields are emptied. The account already holds the new balance and pending funds from
    // the update above.
    case Kind::Withdrawn:
        m_amount->clear();
        m_payPassword->clear();
        MessageBox::show(owner, QStringLiteral("提现成功,您的提现资金将在一个工作日被处理"),
                         MessageBox::Confirm, QStringLiteral("操作成功"),
                         MessageBox::InformationIcon);
        break;
    // Any other kind shows the service's own text.
    default:
        MessageBox::show(owner, outcome.text, MessageBox::Confirm, title(), MessageBox::ErrorIcon);
        break;
    }
}
