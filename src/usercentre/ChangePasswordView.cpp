/*
 * Builds a user-centre panel with two password forms, each made of three masked boxes and a
 * button, and runs each change as a coroutine. A change first checks locally: all boxes filled,
 * the new password typed twice alike, the rules' verdict, and comparisons with the session's login
 * password. It then asks for confirmation and sends the exchange while the form is held busy. A
 * QPointer on the view and the account generation, taken before the confirmation, guard every step
 * after a wait. A changed login password ends the process; a changed pay password only clears its
 * boxes.
 */
#include "usercentre/ChangePasswordView.h"

#include "session/core/AppContext.h"
#include "session/core/CredentialRules.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/PasswordMaskStyle.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/TabChain.h"
#include "usercentre/core/ChangeLoginPasswordExchange.h"
#include "usercentre/core/ChangePayPasswordExchange.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int LabelLeft = 230;
constexpr int LabelWidth = 80;
// Boxes and buttons share one left edge five pixels past the caption column: 230 + 80 + 5 = 315.
constexpr int BoxLeft = LabelLeft + LabelWidth + 5;
const QSize BoxSize(160, 24);
const QSize ButtonSize(160, 32);
// Each group's rows step down by 40 from its top. The login boxes sit at 60, 100 and 140 and the
// login button at 60 + 3 * 40 + 4 = 184. The pay group repeats this pattern from 270, below the
// separator at 244.
constexpr int LoginTop = 60;
constexpr int PayTop = 270;
constexpr int RowStep = 40;
constexpr int SeparatorTop = 244;
// The bullet the pay dialog masks with: the fonts draw it, unlike the control character
// of code 7.
constexpr char16_t MaskCharacter = 0x25CF;

// Both forms use these two texts, so they are defined once here.
const QString DifferentTwice = QStringLiteral("两次输入的密码不同");
const QString OnlyDigitsAndLetters =
    QStringLiteral("密码只能是由数字或字母组成 不能包含特殊符号或汉字");

} // namespace

ChangePasswordView::ChangePasswordView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("ChangePasswordView"));

    // Each row is a right-aligned caption with its box 315 pixels from the left; the caption is
    // set as the box's buddy.
    m_loginCurrent =
        passwordRow(QStringLiteral("loginCurrentEdit"), QStringLiteral("当前密码："), LoginTop);
    m_loginNew = passwordRow(QStringLiteral("loginNewEdit"), QStringLiteral("修改密码："),
                             LoginTop + RowStep);
    m_loginConfirm = passwordRow(QStringLiteral("loginConfirmEdit"), QStringLiteral("确认密码："),
                                 LoginTop + 2 * RowStep);
    m_loginButton = changeButton(QStringLiteral("修改登录密码"),
                                 QStringLiteral("changeLoginButton"), LoginTop + 3 * RowStep + 4);
    // The click handler starts the coroutine and drops the returned task without awaiting it.
    connect(m_loginButton, &KitButton::clicked, this, [this] { changeLoginPassword(); });

    // Eleven pixels, so that the note fits beside the button.
    QFont noteFont = Fonts::yahei(11);
    // The pixel size is set after the font is made, so the note stays 11 pixels high.
    noteFont.setPixelSize(11);
    auto* note = new KitLabel(QStringLiteral("登录密码修改成功后需退出程序重新登录"), noteFont,
                              QColor(255, 0, 0, 200), this);
    note->setObjectName(QStringLiteral("loginChangeNote"));
    // The note starts ten pixels past the login button, at 315 + 160 + 10 = 485. It sits level
    // with the button at 184 and is as tall as it.
    note->setGeometry(BoxLeft + ButtonSize.width() + 10, LoginTop + 3 * RowStep + 4, 220,
                      ButtonSize.height());

    m_payCurrent =
        passwordRow(QStringLiteral("payCurrentEdit"), QStringLiteral("当前密码："), PayTop);
    m_payNew =
        passwordRow(QStringLiteral("payNewEdit"), QStringLiteral("修改密码："), PayTop + RowStep);
    m_payConfirm = passwordRow(QStringLiteral("payConfirmEdit"), QStringLiteral("确认密码："),
                               PayTop + 2 * RowStep);
    m_payButton = changeButton(QStringLiteral("修改支付密码"), QStringLiteral("changePayButton"),
                               PayTop + 3 * RowStep + 4);
    connect(m_payButton, &KitButton::clicked, this, [this] { changePayPassword(); });

    // Each group's boxes, then its button, as they read.
    TabChain::set({m_loginCurrent, m_loginNew, m_loginConfirm, m_loginButton, m_payCurrent,
                   m_payNew, m_payConfirm, m_payButton});
}

// Logging in leaves the boxes as they are; only the logged-out case clears all six.
void ChangePasswordView::switchLoggedIn(bool loggedOut)
{
    // Typed passwords do not outlive the account they were typed for.
    if (loggedOut)
        clearBoxes();
}

// Builds one caption-and-box row at the given top and returns the box. The view is the parent of
// both widgets.
QLineEdit* ChangePasswordView::passwordRow(const QString& name, const QString& label, int top)
{
    auto* caption = new KitLabel(label, Fonts::yahei(10), Colours::caption(), this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setGeometry(LabelLeft, top, LabelWidth, BoxSize.height());
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    caption->setBuddy(edit);
    edit->setGeometry(QRect(QPoint(BoxLeft, top), BoxSize));
    edit->setEchoMode(QLineEdit::Password);
    // The 64-character cap only limits typing; the rules' length limits are checked when a change
    // is asked for.
    edit->setMaxLength(64);
    // The focus border takes the highlight colour's name in place of %1.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #c8c8c8; background: white; padding: 0 4px; }"
                       "QLineEdit:focus { border: 1px solid %1; }")
            .arg(Colours::highlight().name()));
    // Dots are drawn with the bullet, the same mask the pay dialog uses.
    PasswordMaskStyle::apply(edit, QChar(MaskCharacter));
    return edit;
}

// All four pictures are scaled to the 160 by 32 button; the caller places it on its group's fourth
// row.
KitButton* ChangePasswordView::changeButton(const QString& caption, const QString& name, int top)
{
    auto* button = new KitButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(QRect(QPoint(BoxLeft, top), ButtonSize));
    button->setCaptionFont(Fonts::yahei(13));
    button->setCaptionColour(Qt::white);
    button->setHandCursor(true);
    button->setPictures(ArtLibrary::pixmap(QStringLiteral("button_change_normal"), ButtonSize),
                        ArtLibrary::pixmap(QStringLiteral("button_change_hover"), ButtonSize),
                        ArtLibrary::pixmap(QStringLiteral("button_change_pressed"), ButtonSize),
                        ArtLibrary::pixmap(QStringLiteral("button_change_disabled"), ButtonSize));
    return button;
}

void ChangePasswordView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(225, 225, 225));
    // The line runs from x = 170 to width() - 170, symmetric about the middle. It sits at y 244,
    // between the login button's bottom at 216 and the first pay row at 270.
    painter.drawLine(LabelLeft - 60, SeparatorTop, width() - LabelLeft + 60, SeparatorTop);
}

// Clears the boxes of both groups; the buttons keep their state.
void ChangePasswordView::clearBoxes()
{
    for (QLineEdit* edit :
         {m_loginCurrent, m_loginNew, m_loginConfirm, m_payCurrent, m_payNew, m_payConfirm})
        edit->clear();
}

// Returns quietly when logged out or when any of the three boxes is empty; every later refusal is
// shown in a box.
QCoro::Task<> ChangePasswordView::changeLoginPassword()
{
    if (!session().loggedIn)
        co_return;
    if (m_loginCurrent->text().isEmpty() || m_loginNew->text().isEmpty() ||
        m_loginConfirm->text().isEmpty())
        co_return;
    QWidget* owner = shell().messageOwner();
    const QString current = m_loginCurrent->text();
    const QString replacement = m_loginNew->text();
    // The typed pair is compared first, so a mismatch is reported before the rules judge the new
    // password.
    if (replacement != m_loginConfirm->text()) {
        MessageBox::inform(owner, DifferentTwice);
        co_return;
    }
    // Only Acceptable goes on to the comparisons with the session; each other verdict shows its
    // own warning.
    switch (CredentialRules::loginPassword(replacement)) {
    case CredentialRules::Verdict::WrongLength:
        MessageBox::warn(owner, QStringLiteral("密码长度不能小于4位或大于20位"));
        co_return;
    case CredentialRules::Verdict::WrongCharacters:
        MessageBox::warn(owner, OnlyDigitsAndLetters);
        co_return;
    case CredentialRules::Verdict::Acceptable:
        break;
    }
    // The current password is checked locally against the one the session logged in with, so a
    // wrong one sends no request.
    if (current != session().loginPassword) {
        MessageBox::warn(owner, QStringLiteral("原密码输入有误,请重新输入"));
        co_return;
    }
    if (replacement == session().loginPassword) {
        MessageBox::warn(owner, QStringLiteral("要修改的密码不能与原密码相同"));
        co_return;
    }
    // The generation is taken before the question. While the box waits for an answer, the view may
    // be destroyed or another account logged in, and either case ends the change unsent.
    const AccountState::Generation askedUnder = account().generation();
    QPointer<ChangePasswordView> self(this);
    if (MessageBox::show(owner, QStringLiteral("确定修改当前账户的登录密码吗？"),
                         MessageBox::CancelConfirm, QStringLiteral("修改密码"),
                         MessageBox::QuestionIcon) != MessageBox::Confirmed ||
        !self || !account().isCurrent(askedUnder))
        co_return;

    // The passwords stay as they were sent until the answer is in.
    BusyIndicator busy{m_loginButton, m_loginCurrent, m_loginNew, m_loginConfirm};
    // The request carries the user name, the current password and the new one.
    const QStringList fields =
        ChangeLoginPasswordExchange::requestFields(session().userName, current, replacement);
    const ChangeLoginPasswordOutcome outcome =
        co_await ChangeLoginPasswordExchange::run(*context().client(), fields);
    if (!self) {
        // The service took the new password: the session's one no longer signs anything.
        if (!outcome.stale && outcome.kind == ChangeLoginPasswordOutcome::Kind::Changed)
            PlatformActions::instance().endProcess();
        co_return;
    }
    if (!outcome.stale && outcome.kind == ChangeLoginPasswordOutcome::Kind::NetworkFailure) {
        // No answer: the change may have gone through, and then every later exchange with
        // the password this login holds fails. The account logs in afresh.
        account().forceRelogin(askedUnder);
        MessageBox::warn(owner, unknownOutcomeText());
        co_return;
    }
    // When settleShared reports that it handled the outcome, nothing more is done here.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    // A confirmed change ends the process once the user has closed the success box.
    if (outcome.kind == ChangeLoginPasswordOutcome::Kind::Changed) {
        MessageBox::inform(owner, QStringLiteral("密码修改成功并已生效，请重新登录"));
        // The session's password is no longer valid: the next login starts afresh.
        PlatformActions::instance().endProcess();
        co_return;
    }
    // Any other answer shows the service's own text.
    MessageBox::warn(owner, outcome.text);
}

// Follows the same order as the login change, with three differences. The current pay password is
// not checked locally. The new one must differ from the login password and from the current one.
// The request also carries the login password.
QCoro::Task<> ChangePasswordView::changePayPassword()
{
    if (!session().loggedIn)
        co_return;
    if (m_payCurrent->text().isEmpty() || m_payNew->text().isEmpty() ||
        m_payConfirm->text().isEmpty())
        co_return;
    QWidget* owner = shell().messageOwner();
    const QString current = m_payCurrent->text();
    const QString replacement = m_payNew->text();
    if (replacement != m_payConfirm->text()) {
        MessageBox::inform(owner, DifferentTwice);
        co_return;
    }
    switch (CredentialRules::payPassword(replacement)) {
    case CredentialRules::Verdict::WrongLength:
        MessageBox::warn(owner, QStringLiteral("支付密码长度不能小于6位或大于20位"));
        co_return;
    case CredentialRules::Verdict::WrongCharacters:
        MessageBox::warn(owner, OnlyDigitsAndLetters);
        co_return;
    case CredentialRules::Verdict::Acceptable:
        break;
    }
    if (replacement == session().loginPassword) {
        MessageBox::warn(owner, QStringLiteral("要修改的支付密码不能与登录密码相同"));
        co_return;
    }
    if (replacement == current) {
        MessageBox::inform(owner, QStringLiteral("新密码不能与原密码相同"));
        co_return;
    }
    const AccountState::Generation askedUnder = account().generation();
    QPointer<ChangePasswordView> self(this);
    if (MessageBox::show(owner, QStringLiteral("确定修改当前账户的支付密码吗？"),
                         MessageBox::CancelConfirm, QStringLiteral("修改密码"),
                         MessageBox::QuestionIcon) != MessageBox::Confirmed ||
        !self || !account().isCurrent(askedUnder))
        co_return;

    // The passwords stay as they were sent until the answer is in.
    BusyIndicator busy{m_payButton, m_payCurrent, m_payNew, m_payConfirm};
    const QStringList fields = ChangePayPasswordExchange::requestFields(
        session().userName, session().loginPassword, current, replacement);
    const ChangePayPasswordOutcome outcome =
        co_await ChangePayPasswordExchange::run(*context().client(), fields);
    // When the view is gone, the outcome is dropped without any box.
    if (!self)
        co_return;
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    // Changed clears all three pay boxes. WrongCurrent clears only the current box and keeps the
    // new pair. Any other kind shows the service's text.
    switch (outcome.kind) {
    case ChangePayPasswordOutcome::Kind::Changed:
        MessageBox::inform(owner, QStringLiteral("支付密码修改成功并已实时生效,请牢记新密码"));
        m_payCurrent->clear();
        m_payNew->clear();
        m_payConfirm->clear();
        break;
    case ChangePayPasswordOutcome::Kind::WrongCurrent:
        MessageBox::show(owner, QStringLiteral("原支付密码验证错误,请重新输入"),
                         MessageBox::Confirm, QString(), MessageBox::ErrorIcon);
        m_payCurrent->clear();
        break;
    default:
        MessageBox::warn(owner, outcome.text);
        break;
    }
}
