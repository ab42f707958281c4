/*
 * Runs the dialog that binds a withdrawal bank card to the logged-in account. open builds and
 * shows it. The user types a number and 查询 sends it through CardLookupExchange; the answer fills
 * and locks bank and remark, unlocks them for manual entry, or empties the number for another try.
 * 确认添加/更新 asks for confirmation and sends number, bank and remark through BindCardExchange; on
 * success it records the card on AccountState and then closes. Both flows are coroutines, so each
 * checks through a QPointer that the dialog still exists after every await or message box.
 * m_numberAccepted is set by lockCard and read by lookUpCard, and it stops a second lookup once a
 * number is accepted.
 */
#include "funds/BankCardDialog.h"

#include "funds/core/BindCardExchange.h"
#include "funds/core/CardLookupExchange.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppContext.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/EscapeCloses.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>

namespace {

// One sheet serves both line edits and the editable combo box; the :disabled rules style the
// fields that setDetailsEditable(false) and lockCard turn off.
const QString CardFieldStyle =
    QStringLiteral("QLineEdit, QComboBox { background: white; border: 1px "
                   "solid rgb(192,192,192); padding: 0 6px; }"
                   "QLineEdit:disabled, QComboBox:disabled { background: "
                   "rgb(236,236,236); color: rgb(96,96,96); }");

// Every lookup failure box carries this title, the one passed to settleShared included.
QString lookupFailedTitle()
{
    return QStringLiteral("查询失败");
}

} // namespace

// Centres the dialog on the owner's frame; without an owner Qt places it. The dialog deletes
// itself when closed, so the returned pointer is only good while it is open.
BankCardDialog* BankCardDialog::open(AppContext& context, QWidget* owner)
{
    auto* dialog = new BankCardDialog(context, owner);
    if (owner)
        dialog->move(owner->frameGeometry().center() - dialog->rect().center());
    dialog->show();
    dialog->activateWindow();
    dialog->m_card->setFocus();
    return dialog;
}

// Drops every character QChar::isSpace accepts, tabs, line breaks and other Unicode spaces
// included: "6222 0201\t34" becomes "6222020134". Empty input gives an empty string.
QString BankCardDialog::withoutBlanks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

BankCardDialog::BankCardDialog(AppContext& context, QWidget* owner)
    : QWidget(owner, Qt::Dialog), m_context(context)
{
    setObjectName(QStringLiteral("BankCardDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    EscapeCloses::install(this);
    // The dialog belongs to the account that opened it.
    connect(&context.account(), &AccountState::loggedOut, this, &QWidget::close);
    // Application modal, so other windows take no input while a card is entered or bound.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("添加/更新提现银行卡"));
    setFixedSize(DialogSize);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(248, 250, 252));
    setPalette(background);
    setStyleSheet(CardFieldStyle);

    const QColor grey = Colours::caption();
    auto* prompt = new KitLabel(QStringLiteral("请输入银行卡号"), Fonts::yahei(12), grey, this);
    prompt->setGeometry(20, 16, 240, 26);

    m_card = new QLineEdit(this);
    m_card->setObjectName(QStringLiteral("cardNumberEdit"));
    m_card->setFont(Fonts::yahei(12));
    m_card->setMaxLength(40);
    m_card->setGeometry(20, 46, 232, 36);
    // Watched so that blanks are stripped whenever the number field loses focus (see eventFilter).
    m_card->installEventFilter(this);

    m_lookup = new KitButton(QStringLiteral("查询"), this);
    m_lookup->setObjectName(QStringLiteral("cardLookupButton"));
    m_lookup->setCaptionFont(Fonts::yahei(12));
    m_lookup->setHandCursor(true);
    m_lookup->setGeometry(262, 46, 85, 36);
    connect(m_lookup, &KitButton::clicked, this, [this] { lookUpCard(); });

    auto* hint = new KitLabel(QStringLiteral("禁止输入空格或其他特殊字符"), Fonts::yahei(9),
                              QColor(160, 160, 160), this);
    hint->setGeometry(20, 86, 327, 20);

    auto* heading = new KitLabel(QStringLiteral("银行卡信息"), Fonts::yahei(13, true),
                                 Colours::highlight(), this);
    heading->setGeometry(20, 118, 200, 28);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgb(220,226,232);"));
    line->setGeometry(20, 148, 327, 2);

    auto* bankCaption = new KitLabel(QStringLiteral("银行："), Fonts::yahei(12), grey, this);
    bankCaption->setGeometry(20, 164, 60, 34);
    m_bank = new QComboBox(this);
    m_bank->setAccessibleName(QStringLiteral("银行"));
    bankCaption->setBuddy(m_bank);
    m_bank->setObjectName(QStringLiteral("bankNameBox"));
    m_bank->setFont(Fonts::yahei(12));
    // Editable so that a bank outside the four listed can be typed when the service cannot
    // identify the card.
    m_bank->setEditable(true);
    m_bank->addItems({QStringLiteral("中国银行"), QStringLiteral("建设银行"),
                      QStringLiteral("农业银行"), QStringLiteral("工商银行")});
    m_bank->lineEdit()->setFont(Fonts::yahei(12));
    // With no index and an empty edit text the box starts blank, and bindCard refuses to send
    // until a bank is chosen, typed or filled in by a lookup.
    m_bank->setCurrentIndex(-1);
    m_bank->setEditText(QString());
    m_bank->setGeometry(80, 164, 267, 34);

    auto* remarkCaption = new KitLabel(QStringLiteral("备注："), Fonts::yahei(12), grey, this);
    remarkCaption->setGeometry(20, 210, 60, 34);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("cardRemarkEdit"));
    m_remark->setFont(Fonts::yahei(12));
    m_remark->setMaxLength(60);
    m_remark->setGeometry(80, 210, 267, 34);
    // Bank and remark stay locked until a lookup answers Unidentified; an Identified answer fills
    // them while they stay locked.
    setDetailsEditable(false);

    m_bind = new KitButton(QStringLiteral("确认添加/更新"), this);
    m_bind->setObjectName(QStringLiteral("bindCardButton"));
    m_bind->setCaptionFont(Fonts::yahei(13));
    m_bind->setHandCursor(true);
    m_bind->setGeometry(20, 260, 327, 40);
    connect(m_bind, &KitButton::clicked, this, [this] { bindCard(); });

    QString notice =
        QStringLiteral("注意事项\r\n\r\n1、所绑定的银行卡必须与账户注册者姓名相一致\r\n\r\n"
                       "2、不能绑定信用卡等特殊卡种为提现银行卡,请使用普通储蓄卡");
    // The notice is written with \r\n, and the label gets plain \n breaks.
    notice.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* notes = new KitLabel(notice, Fonts::yahei(10), QColor(128, 128, 128), this);
    notes->setObjectName(QStringLiteral("cardNotice"));
    notes->setWordWrap(true);
    notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notes->setGeometry(20, 318, 327, 130);
}

bool BankCardDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the number field's focus-out is acted on; returning the base result lets the event
    // through.
    if (watched == m_card && event->type() == QEvent::FocusOut)
        m_card->setText(withoutBlanks(m_card->text()));
    return QWidget::eventFilter(watched, event);
}

// Called only for the Identified and Unidentified answers; no code resets m_numberAccepted, so the
// lock lasts until the dialog is deleted.
void BankCardDialog::lockCard()
{
    // One number per opening: once the service accepted it, neither it nor "查询" changes.
    m_numberAccepted = true;
    BusyIndicator::setRuleEnabled(m_card, false);
    BusyIndicator::setRuleEnabled(m_lookup, false);
}

// Toggles only bank and remark; the number field and the buttons are left to lockCard and
// BusyIndicator.
void BankCardDialog::setDetailsEditable(bool editable)
{
    BusyIndicator::setRuleEnabled(m_bank, editable);
    BusyIndicator::setRuleEnabled(m_remark, editable);
}

QCoro::Task<> BankCardDialog::lookUpCard()
{
    // A second 查询 after an accepted number, or any 查询 after logout, does nothing.
    if (!m_context.session().loggedIn || m_numberAccepted)
        co_return;
    // Stripped here as well as on focus-out, so the number sent never holds blanks.
    m_card->setText(withoutBlanks(m_card->text()));
    if (m_card->text().isEmpty()) {
        m_card->setFocus();
        co_return;
    }
    // The number stays as it was sent until the answer is in.
    BusyIndicator busy{m_lookup, m_card};
    const Session& s = m_context.session();
    const QStringList fields =
        CardLookupExchange::requestFields(s.userName, s.loginPassword, m_card->text());
    // Lets the code tell whether the dialog was closed and deleted, for example by a logout, while
    // the lookup was in flight.
    QPointer<BankCardDialog> self(this);
    const CardLookupOutcome outcome = co_await CardLookupExchange::run(*m_context.client(), fields);
    if (!self)
        co_return;
    // When settleShared reports it has handled the outcome, the switch below is skipped.
    if (ServiceNotices::settleShared(this, outcome,
                                     ServiceNotices::FailureBox::system(lookupFailedTitle())))
        co_return;

    using Kind = CardLookupOutcome::Kind;
    const int errorBox = SystemMessageBox::Ok | SystemMessageBox::IconError;
    switch (outcome.kind) {
    // These two show nothing more here and leave the number in place.
    case Kind::Refused:
    case Kind::NetworkFailure:
        break;
    case Kind::NotACardNumber:
        SystemMessageBox::show(this, QStringLiteral("不是正确的银行卡号,请确认后重新输入"),
                               lookupFailedTitle(), errorBox);
        // Checked again because the dialog may be gone once the box returns; clearing lets the
        // user type another number, since the card was not locked.
        if (self)
            m_card->clear();
        break;
    // Failed keeps the number, unlike the two refusals around it.
    case Kind::Failed:
        SystemMessageBox::show(this, QStringLiteral("未知原因导致查询失败,请退出系统后重试"),
                               lookupFailedTitle(), errorBox);
        break;
    case Kind::CreditCard:
        SystemMessageBox::show(
            this, QStringLiteral("不能绑定信用卡等特殊卡种为提现银行卡,请更换为普通储蓄卡"),
            lookupFailedTitle(), errorBox);
        if (self)
            m_card->clear();
        break;
    case Kind::Identified:
        // Filled into fields that stay disabled, so bindCard sends the service's bank name and
        // remark unchanged.
        m_bank->setEditText(outcome.bankName);
        m_remark->setText(outcome.remark);
        lockCard();
        break;
    case Kind::Unidentified:
        if (outcome.notFoundNotice) {
            SystemMessageBox::show(
                this,
                QStringLiteral("未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息"),
                QStringLiteral("请确认银行卡是否正确"),
                SystemMessageBox::Ok | SystemMessageBox::IconInformation);
        }
        // Checked after the optional notice, since the dialog may have been closed while it was
        // shown.
        if (!self)
            co_return;
        lockCard();
        // This is the only path that unlocks bank and remark, so the user can fill them in by
        // hand.
        setDetailsEditable(true);
        m_bank->setFocus();
        break;
    }
}

QCoro::Task<> BankCardDialog::bindCard()
{
    if (!m_context.session().loggedIn)
        co_return;
    const QString number = withoutBlanks(m_card->text());
    const QString bank = m_bank->currentText();
    const QString remark = m_remark->text();
    // Only emptiness is checked; bindCard does not require an earlier lookup.
    if (number.isEmpty() || remark.isEmpty() || bank.isEmpty()) {
        SystemMessageBox::show(this, QStringLiteral("请完整填写提现银行卡信息"));
        co_return;
    }
    // realName goes into the question so that the user can compare it with the card holder's name.
    const QString question =
        QStringLiteral("如果卡号错误或与您的姓名 ") + m_context.session().realName +
        QStringLiteral(" 不匹配将导致提现失败\r\n确认添加该银行卡为您的提现账号吗？");
    // Any answer but OkResult, closing the box included, leaves the card unbound.
    if (SystemMessageBox::show(this, question, QStringLiteral("绑卡提示"),
                               SystemMessageBox::OkCancel | SystemMessageBox::IconQuestion) !=
        SystemMessageBox::OkResult)
        co_return;

    // What is bound is what was sent: the card's fields stay as they are meanwhile.
    BusyIndicator busy{m_bind, m_card, m_bank, m_remark};
    const Session& s = m_context.session();
    const QStringList fields =
        BindCardExchange::requestFields(s.userName, s.loginPassword, number, bank, remark);
    QPointer<BankCardDialog> self(this);
    AccountState& account = m_context.account();
    // The generation read before the call goes with the card, tying the update to the login that
    // sent the request.
    const AccountState::Generation askedUnder = account.generation();
    const BindCardOutcome outcome = co_await BindCardExchange::run(*m_context.client(), fields);
    // A stale outcome changes neither the account nor the dialog, and shows no box.
    if (outcome.stale)
        co_return;
    if (outcome.kind == BindCardOutcome::Kind::Bound) {
        // The card is bound whether or not the dialog is still open.
        account.setBankCard(askedUnder, number, bank, remark);
        if (!self)
            co_return;
        SystemMessageBox::show(this, QStringLiteral("绑定成功"), QStringLiteral("成功"),
                               SystemMessageBox::Ok | SystemMessageBox::IconInformation);
        // Checked again because the dialog may have been closed while the success box was up.
        if (self)
            close();
        co_return;
    }
    if (!self)
        co_return;
    if (ServiceNotices::settleShared(
            this, outcome, ServiceNotices::FailureBox::system(QStringLiteral("绑定失败"))))
        co_return;
    // Anything settleShared did not handle shows the service's own text.
    SystemMessageBox::show(this, outcome.text, QStringLiteral("错误"),
                           SystemMessageBox::Ok | SystemMessageBox::IconError);
}
