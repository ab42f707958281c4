/*
 * Shows the two halves of the transfer page, funds to credit points and credit points to funds,
 * and runs a transfer. buildHalf lays out one half at a given height and returns its figure, edit
 * and button. fill and switchLoggedIn, driven by the shell, refresh or reset those widgets.
 * transfer normalizes the amount and checks it with TransferRules against the balance of the side
 * it leaves. It then asks for confirmation and sends the amount through CreditTransferExchange;
 * when the money has moved, it writes the new balances to AccountState before reporting back.
 */
#include "funds/CreditTransferView.h"

#include "funds/core/CreditTransferExchange.h"
#include "funds/core/FundsAmount.h"
#include "funds/core/TransferRules.h"
#include "protocol/Amount.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/ServiceNotices.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString EditStyle = QStringLiteral(
    "QLineEdit { background: white; border: 1px solid rgb(192,192,192); padding: 0 6px; }"
    "QLineEdit:focus { border-color: rgb(0,136,255); }");

} // namespace

CreditTransferView::CreditTransferView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("CreditTransferView"));
    resize(705, 477);
    setStyleSheet(EditStyle);

    // The top half starts at y 0 and the bottom half at 240, just below the divider drawn at 237.
    const Half in = buildHalf(
        0, QStringLiteral("账户资金余额转入为信用点"),
        QStringLiteral("*账户资金余额可用于账户开通、账户升级、资金提现等操作"),
        QStringLiteral("可转入资金"), QStringLiteral("转 入"), QStringLiteral("transferIn"));
    m_fundsFigure = in.figure;
    m_inEdit = in.edit;
    m_inButton = in.button;

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("transferDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgb(224,228,234);"));
    divider->setGeometry(30, 237, 645, 2);

    const Half out = buildHalf(
        240, QStringLiteral("信用点转出为账户资金"),
        QStringLiteral(
            "*信用点可用于综合查询缴费系列服务的消费，与判断每日签到(自动签到)时的预计当日"
            "综合消费依据,可间接影响每日签到收入的多少"),
        QStringLiteral("可转出信用点"), QStringLiteral("转 出"), QStringLiteral("transferOut"));
    m_creditFigure = out.figure;
    m_outEdit = out.edit;
    m_outButton = out.button;

    connect(m_inButton, &KitButton::clicked, this, [this] { transfer(true); });
    connect(m_outButton, &KitButton::clicked, this, [this] { transfer(false); });
    // The view starts as logged out: figures read 0.00, edits are empty and both buttons are off
    // until switchLoggedIn(false) is called.
    switchLoggedIn(true);
}

// Each widget sits at an offset from top, and each name is prefix plus a role: "transferIn" gives
// transferInHeading, transferInNote, transferInFigure, transferInEdit and transferInButton.
CreditTransferView::Half CreditTransferView::buildHalf(int top, const QString& heading,
                                                       const QString& note,
                                                       const QString& figureCaption,
                                                       const QString& buttonCaption,
                                                       const QString& prefix)
{
    auto* title = new KitLabel(heading, Fonts::yahei(15, true), QColor(51, 51, 51), this);
    title->setObjectName(prefix + QStringLiteral("Heading"));
    title->setGeometry(30, top + 18, 600, 30);

    auto* hint = new KitLabel(note, Fonts::yahei(9), QColor(150, 150, 150), this);
    hint->setObjectName(prefix + QStringLiteral("Note"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setGeometry(30, top + 52, 645, 40);

    auto* caption = new KitLabel(figureCaption, Fonts::yahei(12), Colours::caption(), this);
    caption->setGeometry(30, top + 100, 200, 26);

    auto* figure =
        new KitLabel(QStringLiteral("0.00"), Fonts::yahei(28, true), Colours::orange(), this);
    figure->setObjectName(prefix + QStringLiteral("Figure"));
    figure->setGeometry(30, top + 128, 300, 54);

    auto* edit = new QLineEdit(this);
    edit->setObjectName(prefix + QStringLiteral("Edit"));
    // The button caption without spaces, plus 数额: "转 入" gives 转入数额.
    edit->setAccessibleName(QString(buttonCaption).remove(QLatin1Char(' ')) +
                            QStringLiteral("数额"));
    edit->setFont(Fonts::yahei(13));
    edit->setMaxLength(20);
    edit->setGeometry(340, top + 136, 190, 40);

    auto* button = new KitButton(buttonCaption, this);
    button->setObjectName(prefix + QStringLiteral("Button"));
    button->setCaptionFont(Fonts::yahei(14));
    button->setHandCursor(true);
    button->setGeometry(548, top + 134, 110, 44);
    return {figure, edit, button};
}

void CreditTransferView::fill()
{
    m_fundsFigure->setText(Amount::money(session().fundsBalance));
    m_creditFigure->setText(Amount::money(session().creditBalance));
}

// The parameter is true when logged out, and only then are figures and edits reset; buttons are on
// exactly when logged in. Figures are not refilled here on login, which is left to fill.
void CreditTransferView::switchLoggedIn(bool loggedOut)
{
    if (loggedOut) {
        m_fundsFigure->setText(QStringLiteral("0.00"));
        m_creditFigure->setText(QStringLiteral("0.00"));
        m_inEdit->clear();
        m_outEdit->clear();
    }
    BusyIndicator::setRuleEnabled(m_inButton, !loggedOut);
    BusyIndicator::setRuleEnabled(m_outButton, !loggedOut);
}

QCoro::Task<> CreditTransferView::transfer(bool toCredit)
{
    if (!session().loggedIn)
        co_return;
    // One method serves both halves; toCredit picks the edit, the button and, below, the balance
    // the amount is checked against.
    QLineEdit* edit = toCredit ? m_inEdit : m_outEdit;
    KitButton* button = toCredit ? m_inButton : m_outButton;
    QWidget* owner = shell().messageOwner();
    // Whatever the field holds, empty included, is written back as money first.
    edit->setText(FundsAmount::normalized(edit->text()));
    const QString amountText = edit->text();

    const Session& s = session();
    using Refusal = TransferRules::Refusal;
    // Funds set the limit for 转入, and credit points set it for 转出.
    const auto direction = toCredit ? TransferRules::Direction::In : TransferRules::Direction::Out;
    switch (
        TransferRules::check(direction, amountText, toCredit ? s.fundsBalance : s.creditBalance)) {
    case Refusal::None:
        break;
    // An empty amount only returns focus to the field, with no box.
    case Refusal::NoAmount:
        edit->setFocus();
        co_return;
    case Refusal::BelowMinimum:
        MessageBox::show(owner, QStringLiteral("单次转入资金需在50元以上"), MessageBox::Confirm,
                         QString(), MessageBox::WarningIcon);
        edit->setFocus();
        co_return;
    case Refusal::AboveBalance:
        MessageBox::show(owner,
                         toCredit ? QStringLiteral("转入的资金不能大于账户可用资金")
                                  : QStringLiteral("转出的信用点不能大于账户可用信用点"),
                         MessageBox::Confirm, QString(), MessageBox::WarningIcon);
        edit->setFocus();
        co_return;
    }

    // The normalized text is both what the user confirms and what is sent.
    const QString question = toCredit ? QStringLiteral("确认将余额账户可用资金") + amountText +
                                            QStringLiteral("元,转入至信用点账户吗？")
                                      : QStringLiteral("确认将信用点账户中可用信用点") +
                                            amountText + QStringLiteral("元,转出至账户余额吗？");
    QPointer<CreditTransferView> self(this);
    // The amount was checked against this login's balances.
    const AccountState::Generation askedUnder = account().generation();
    // Money moves only on an explicit 是; 否 and a closed box both leave it where it is.
    if (MessageBox::show(owner, question, MessageBox::NoYes, QString(), MessageBox::QuestionIcon) !=
        MessageBox::Yes)
        co_return;
    // The view may be gone, or the login may have changed, while the question was up; in either
    // case the amount was checked against balances that no longer apply, so nothing is sent.
    if (!self || !account().isCurrent(askedUnder))
        co_return;

    BusyIndicator busy{button, edit};
    AccountState& account = this->account();
    const QStringList fields =
        CreditTransferExchange::requestFields(s.userName, s.loginPassword, amountText);
    const CreditTransferOutcome outcome =
        co_await CreditTransferExchange::run(*context().client(), fields, toCredit);
    // The service has moved the money: the account follows it whatever became of the view.
    const bool moved = !outcome.stale && outcome.kind == CreditTransferOutcome::Kind::Transferred;
    if (moved)
        account.setBalancesAfterTransfer(askedUnder, outcome.fundsBalance, outcome.creditBalance);
    if (!self)
        co_return;
    // Shared outcomes that settleShared handles end here, without the warning box.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    if (!moved) {
        MessageBox::show(owner, outcome.text, MessageBox::Confirm, QString(),
                         MessageBox::WarningIcon);
        co_return;
    }
    // Only a successful transfer empties the field; a refusal keeps the amount for another try.
    edit->clear();
    MessageBox::show(owner,
                     toCredit ? QStringLiteral("已成功转入至信用点账户")
                              : QStringLiteral("已成功将相应信用点转出至账户余额"),
                     MessageBox::Confirm,
                     toCredit ? QStringLiteral("转入成功") : QStringLiteral("转出成功"),
                     MessageBox::InformationIcon);
}
