/*
 * Builds the registration form on the login background: six framed boxes, a button that requests
 * an SMS code, the register button, and the agreement, login and recovery links beneath them.
 * Requesting a code locks the phone box and disables the code button. When the code is sent, a
 * QTimer counts the button's caption down and unlocks both at zero; every other answer unlocks
 * them at once. registerAccount() checks the boxes from top to bottom and stops at the first bad
 * one, asks the user to confirm the name, then sends the registration and, on success, emits
 * registered and clears the form. After every await a QPointer decides whether the view still
 * exists.
 */
#include "session/RegisterView.h"

#include "session/RecoverPasswordView.h"
#include "session/core/AppContext.h"
#include "session/core/CredentialRules.h"
#include "session/core/RegisterExchange.h"
#include "session/core/SmsCodeExchange.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/HeldPicture.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/PlaceholderRule.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/TabChain.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// Rows are 32 pixels high, and their tops are RowStep = 42 apart, leaving a 10-pixel gap between
// rows.
constexpr int FormLeft = 292;
constexpr int FormWidth = 303;
constexpr int FormRowHeight = 32;
constexpr int FormTop = 84;
constexpr int RowStep = 42;
const QColor FocusedText(96, 96, 96);
// The bullet the pay dialog masks with: the fonts draw it, unlike the control character
// of code 7.
constexpr char16_t MaskCharacter = 0x25CF;

// Gives a row's top edge: row 0 at 84, row 4 at 84 + 4 * 42 = 252, row 6 at 336.
int rowTop(int row)
{
    return FormTop + row * RowStep;
}

} // namespace

RegisterView::RegisterView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RegisterView"));
    m_background = new HeldPicture(QStringLiteral("login_background"), this);

    // frame only receives the frames that are not kept; the phone row keeps its frame and icon for
    // setPhoneLocked.
    QFrame* frame = nullptr;
    m_account = framedField(QStringLiteral("account"), QStringLiteral("icon_account"),
                            QStringLiteral("用户名"), false,
                            QRect(FormLeft, rowTop(0), FormWidth, FormRowHeight), &frame);
    m_password = framedField(QStringLiteral("password"), QStringLiteral("icon_password"),
                             QStringLiteral("密码"), true,
                             QRect(FormLeft, rowTop(1), FormWidth, FormRowHeight), &frame);
    m_payPassword = framedField(QStringLiteral("payPassword"), QStringLiteral("icon_pay_password"),
                                QStringLiteral("支付密码"), true,
                                QRect(FormLeft, rowTop(2), FormWidth, FormRowHeight), &frame);
    m_name =
        framedField(QStringLiteral("name"), QStringLiteral("icon_name"), QStringLiteral("姓名"),
                    false, QRect(FormLeft, rowTop(3), FormWidth, FormRowHeight), &frame);
    // The phone box is 216 wide and ends at 508; the code button starts at 292 + 303 - 82 = 513,
    // leaving 5 pixels between them.
    m_phone = framedField(
        QStringLiteral("phone"), QStringLiteral("icon_phone"), QStringLiteral("手机号"), false,
        QRect(FormLeft, rowTop(4), 216, FormRowHeight), &m_phoneFrame, &m_phoneIcon);
    // The SMS box ends at 292 + 152 = 444, and the register button starts at 292 + 303 - 144 =
    // 451.
    m_smsCode = framedField(QStringLiteral("smsCode"), QStringLiteral("icon_sms_code"),
                            QStringLiteral("短信验证码"), false,
                            QRect(FormLeft, rowTop(5), 152, FormRowHeight), &frame);
    for (QLineEdit* edit : {m_account, m_password, m_payPassword, m_name, m_phone})
        edit->setMaxLength(64);
    m_smsCode->setMaxLength(16);

    m_codeButton = formButton(QStringLiteral("获取验证码"), QStringLiteral("codeButton"),
                              QStringLiteral("button_sms_code"),
                              QRect(FormLeft + FormWidth - 82, rowTop(4), 82, FormRowHeight));
    // Five characters in 82 pixels: the caption's size is taken in pixels.
    QFont codeFont = Fonts::yahei(13);
    // Setting a pixel size keeps the five characters inside the 82-pixel button whatever the
    // screen's dots per inch.
    codeFont.setPixelSize(13);
    m_codeButton->setCaptionFont(codeFont);
    connect(m_codeButton, &KitButton::clicked, this, [this] { requestSmsCode(); });
    m_registerButton = formButton(QStringLiteral("注册"), QStringLiteral("registerButton"),
                                  QStringLiteral("button_register"),
                                  QRect(FormLeft + FormWidth - 144, rowTop(5), 144, FormRowHeight));
    connect(m_registerButton, &KitButton::clicked, this, [this] { registerAccount(); });

    m_countdown = new QTimer(this);
    m_countdown->setObjectName(QStringLiteral("countdownTimer"));
    // Every start in requestSmsCode passes this interval again.
    m_countdown->setInterval(CountdownIntervalMs);
    connect(m_countdown, &QTimer::timeout, this, &RegisterView::countdown);

    const QFont small = Fonts::yahei(10);
    const int noteTop = rowTop(6) + 4;
    auto* note = new KitLabel(QStringLiteral("点击注册即表示您已阅读并同意"), small,
                              Colours::caption(), this);
    note->setObjectName(QStringLiteral("agreementNote"));
    // The note's width is measured from its own text plus 2, so the agreement link starts right
    // after its last character.
    const int noteWidth = QFontMetrics(small).horizontalAdvance(note->text()) + 2;
    note->setGeometry(FormLeft, noteTop, noteWidth, 22);
    auto* agreement = new KitLink(QStringLiteral("<注册协议>"), small, Colours::highlight(), this);
    agreement->setObjectName(QStringLiteral("agreementLink"));
    agreement->setTextFormat(Qt::PlainText);
    // The link's width comes from its text plus 4; PlainText keeps the angle brackets from being
    // read as markup.
    agreement->setGeometry(FormLeft + noteWidth, noteTop,
                           QFontMetrics(small).horizontalAdvance(agreement->text()) + 4, 22);
    connect(agreement, &KitLink::clicked, this, [this] {
        // The agreement address is the configured site origin followed by a fixed path.
        PlatformActions::instance().openAddress(this->context().config.siteOrigin +
                                                QStringLiteral("/xieyi/zcxy.html"));
    });

    const int linksTop = noteTop + 28;
    auto* haveAccount =
        new KitLabel(QStringLiteral("已有账户?"), small, QColor(128, 128, 128), this);
    // As with the agreement note, the login link is placed right after the measured label.
    const int haveWidth = QFontMetrics(small).horizontalAdvance(haveAccount->text()) + 4;
    haveAccount->setGeometry(FormLeft, linksTop, haveWidth, 22);
    auto* loginLink = new KitLink(QStringLiteral("立即登录"), small, Colours::highlight(), this);
    loginLink->setObjectName(QStringLiteral("loginLink"));
    loginLink->setGeometry(FormLeft + haveWidth, linksTop, 70, 22);
    connect(loginLink, &KitLink::clicked, this, &RegisterView::loginRequested);
    auto* recoverLink = new KitLink(QStringLiteral("找回密码"), small, Colours::highlight(), this);
    recoverLink->setObjectName(QStringLiteral("recoverLink"));
    recoverLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    recoverLink->setGeometry(FormLeft + FormWidth - 70, linksTop, 70, 22);
    // The recovery window is owned by the shell's message owner, so repeated clicks bring the same
    // window forward.
    connect(recoverLink, &KitLink::clicked, this, &RegisterView::openRecovery);

    // Row by row; a row's button after its box; the links below the form last.
    TabChain::set({m_account, m_password, m_payPassword, m_name, m_phone, m_codeButton, m_smsCode,
                   m_registerButton, agreement, loginLink, recoverLink});
}

// Makes a frame at frameRect holding a 20x20 icon at (8, 6) and a frameless edit from x = 34. The
// edit is 40 pixels narrower and 4 pixels lower than the frame: a 303x32 frame gives a 263x28
// edit. The icon is returned only when icon is not null.
QLineEdit* RegisterView::framedField(const QString& name, const QString& iconName,
                                     const QString& placeholder, bool password, QRect frameRect,
                                     QFrame** frame, QLabel** icon)
{
    *frame = new QFrame(this);
    (*frame)->setObjectName(name + QStringLiteral("Frame"));
    (*frame)->setGeometry(frameRect);
    auto* picture = new QLabel(*frame);
    picture->setPixmap(ArtLibrary::pixmap(iconName, QSize(20, 20)));
    picture->setGeometry(8, 6, 20, 20);
    if (icon)
        *icon = picture;
    auto* edit = new QLineEdit(*frame);
    edit->setObjectName(name + QStringLiteral("Edit"));
    edit->setFrame(false);
    edit->setFont(Fonts::yahei(12));
    edit->setGeometry(34, 2, frameRect.width() - 40, frameRect.height() - 4);
    auto* rule = new PlaceholderRule(edit, placeholder, FocusedText, password, *frame);
    // Password boxes are masked with the bullet instead of the rule's default character.
    if (password)
        rule->setMaskCharacter(QChar(MaskCharacter));
    return edit;
}

// The four state pictures are the art name plus _normal, _hover, _pressed and _disabled, each
// loaded at the button's own size.
KitButton* RegisterView::formButton(const QString& caption, const QString& name, const QString& art,
                                    QRect rect)
{
    auto* button = new KitButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setCaptionFont(Fonts::yahei(13));
    button->setCaptionColour(Qt::white);
    button->setHandCursor(true);
    const QSize size = rect.size();
    button->setPictures(ArtLibrary::pixmap(art + QStringLiteral("_normal"), size),
                        ArtLibrary::pixmap(art + QStringLiteral("_hover"), size),
                        ArtLibrary::pixmap(art + QStringLiteral("_pressed"), size),
                        ArtLibrary::pixmap(art + QStringLiteral("_disabled"), size));
    return button;
}

void RegisterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is the held login picture, stretched over the whole view.
    painter.drawPixmap(rect(), m_background->pixmap());
}

void RegisterView::setPhoneLocked(bool locked)
{
    // m_phoneLocked records the state so that registerAccount can lock the box again after
    // clearing it.
    m_phoneLocked = locked;
    // Disabling takes the focus away first; the frame is drawn after that.
    BusyIndicator::setRuleEnabled(m_phone, !locked);
    m_phoneIcon->setPixmap(ArtLibrary::pixmap(locked ? QStringLiteral("icon_phone_locked")
                                                     : QStringLiteral("icon_phone"),
                                              QSize(20, 20)));
    if (locked) {
        const QString fill = Colours::disabledFill().name();
        // The selector uses the frame's object name, phoneFrame, so only this frame and the edit
        // inside it take the grey fill and text.
        m_phoneFrame->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; background: %3; }"
                                                   " #%1 QLineEdit { background: %3; color: %4; }")
                                        .arg(m_phoneFrame->objectName(),
                                             Colours::placeholder().name(), fill,
                                             QColor(128, 128, 128).name()));
    } else {
        // Back to the normal frame, with the number as typed.
        PlaceholderRule::of(m_phone)->setValue(
            PlaceholderRule::isMissing(m_phone) ? QString() : m_phone->text());
    }
}

void RegisterView::clearBox(QLineEdit* edit)
{
    // As in the recovery window, a focused box is left empty and an unfocused one gets its
    // placeholder rule restored.
    edit->clear();
    if (!edit->hasFocus())
        PlaceholderRule::of(edit)->restore();
}

void RegisterView::openRecovery()
{
    RecoverPasswordView::open(context(), shell().messageOwner());
}

QCoro::Task<> RegisterView::requestSmsCode()
{
    QWidget* owner = shell().messageOwner();
    // A box that shows its placeholder is judged by that text.
    const QString phone = m_phone->text();
    // A wrong length only warns and moves the focus; nothing is locked yet.
    if (!CredentialRules::hasLength(phone, CredentialRules::PhoneLength)) {
        MessageBox::warn(owner, QStringLiteral("请输入正确的手机号码"));
        m_phone->setFocus();
        co_return;
    }
    // The phone box stays locked and the button disabled while a code is pending, so the
    // number registered is the number the code went to.
    setPhoneLocked(true);
    BusyIndicator::setRuleEnabled(m_codeButton, false);
    // idle undoes both locks; every answer except Sent calls it, and Sent leaves the unlocking to
    // countdown.
    auto idle = [this] {
        BusyIndicator::setRuleEnabled(m_codeButton, true);
        setPhoneLocked(false);
    };

    QPointer<RegisterView> self(this);
    const SmsCodeOutcome outcome =
        co_await SmsCodeExchange::run(*context().client(), SmsCodeExchange::requestFields(phone));
    // No login owns the code: its answer counts whoever logged in or out meanwhile.
    if (!self)
        co_return;

    using Kind = SmsCodeOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Refused:
        idle();
        // A refused request unlocks before the notice, so the box can be edited right after it.
        ServiceNotices::showRefusedInput(owner, outcome.text);
        break;
    case Kind::TooSoon:
        MessageBox::warn(
            owner, QStringLiteral("同一客户端同一手机号,三分钟内只能发送一次验证码,请稍后重试"));
        idle();
        break;
    case Kind::Sent:
        // The caption doubles as the counter that countdown reads and lowers.
        m_codeButton->setText(QString::number(CountdownStart));
        m_countdown->start(CountdownIntervalMs);
        MessageBox::inform(
            owner, QStringLiteral("验证码已成功发送至您的手机,请及时查收并在三分钟内使用。"));
        break;
    case Kind::SendFailed:
    case Kind::NetworkFailure:
        MessageBox::show(owner,
                         QStringLiteral("手机号码错误或其他原因导致本次验证码发送失败,请重试."),
                         MessageBox::Confirm, QString(), MessageBox::ErrorIcon);
        idle();
        break;
    case Kind::Other:
        idle();
        break;
    }
}

void RegisterView::countdown()
{
    // The button's caption is the countdown's only state. With a start of 3 the ticks show 2, 1
    // and 0, and the fourth tick stops the timer, so the caption rests at 0 for one interval
    // before resetting.
    const QString caption = m_codeButton->text();
    if (caption != QLatin1String("0")) {
        m_codeButton->setText(QString::number(caption.toInt() - 1));
        return;
    }
    m_countdown->stop();
    m_codeButton->setText(QStringLiteral("获取验证码"));
    BusyIndicator::setRuleEnabled(m_codeButton, true);
    // The phone box stays locked for the whole countdown, and only this reset unlocks it after a
    // sent code.
    setPhoneLocked(false);
}

QCoro::Task<> RegisterView::registerAccount()
{
    QWidget* owner = shell().messageOwner();
    // refuse with an empty message only moves the focus, which is used for boxes left on their
    // placeholder.
    auto refuse = [owner](QLineEdit* box, const QString& message) {
        if (!message.isEmpty())
            MessageBox::warn(owner, message);
        box->setFocus();
    };
    using Verdict = CredentialRules::Verdict;

    // The lowered account is written back into the box before any check, so the box shows the name
    // that will be sent.
    const QString lowered = m_account->text().toLower();
    if (lowered != m_account->text())
        m_account->setText(lowered);
    if (PlaceholderRule::isMissing(m_account))
        co_return refuse(m_account, {});
    switch (CredentialRules::account(lowered)) {
    case Verdict::WrongLength:
        co_return refuse(m_account, QStringLiteral("账号长度应在4-16位之间"));
    case Verdict::WrongCharacters:
        co_return refuse(m_account,
                         QStringLiteral("账号只能是由数字或字母组成 不能包含特殊符号或汉字"));
    case Verdict::Acceptable:
        break;
    }

    if (PlaceholderRule::isMissing(m_password))
        co_return refuse(m_password, {});
    const QString password = m_password->text();
    switch (CredentialRules::loginPassword(password)) {
    case Verdict::WrongLength:
        co_return refuse(m_password, QStringLiteral("密码长度不能小于4位或大于20位"));
    case Verdict::WrongCharacters:
        co_return refuse(m_password,
                         QStringLiteral("密码只能是由数字或字母组成 不能包含特殊符号或汉字"));
    case Verdict::Acceptable:
        break;
    }

    if (PlaceholderRule::isMissing(m_payPassword))
        co_return refuse(m_payPassword, {});
    const QString payPassword = m_payPassword->text();
    // Equality is tested before the pay password's own rules: login and pay passwords both set to
    // abcd1234 get this message, even though each would pass its rules.
    if (payPassword == password)
        co_return refuse(m_payPassword,
                         QStringLiteral("为了您的账户安全,登录密码与支付密码不能相同"));
    switch (CredentialRules::payPassword(payPassword)) {
    case Verdict::WrongLength:
        co_return refuse(m_payPassword, QStringLiteral("支付密码长度不能小于6位或大于20位"));
    case Verdict::WrongCharacters:
        co_return refuse(m_payPassword,
                         QStringLiteral("支付密码只能是由数字或字母组成 不能包含特殊符号或汉字"));
    case Verdict::Acceptable:
        break;
    }

    // The name is only checked for presence; the confirmation box below is its only other check.
    if (PlaceholderRule::isMissing(m_name))
        co_return refuse(m_name, {});
    if (PlaceholderRule::isMissing(m_phone))
        co_return refuse(m_phone, {});
    if (!CredentialRules::hasLength(m_phone->text(), CredentialRules::PhoneLength))
        co_return refuse(m_phone, QStringLiteral("请输入正确的手机号"));
    if (PlaceholderRule::isMissing(m_smsCode))
        co_return refuse(m_smsCode, {});
    // Only the length is checked; whether the code is correct is left to the service's WrongCode
    // answer.
    if (!CredentialRules::hasLength(m_smsCode->text(), CredentialRules::SmsCodeLength))
        co_return refuse(m_smsCode, QStringLiteral("请输入正确的短信验证码"));

    // busy lasts until the coroutine returns, across the confirmation box and the await.
    BusyIndicator busy{m_registerButton};
    const int answer = MessageBox::show(
        owner,
        QStringLiteral("倘若姓名填写错误将导致您在使用过程中无法正常提现,是否确认姓名填写正确？"),
        MessageBox::CancelConfirm, QStringLiteral("注册提示"), MessageBox::QuestionIcon,
        MessageBox::Confirmed);
    // Confirmed is the box's default button; any other answer, including closing the box, stops
    // without sending.
    if (answer != MessageBox::Confirmed)
        co_return;

    // The account is sent lowered, the same text the box now shows.
    const Registration registration{lowered,        password,        payPassword,
                                    m_name->text(), m_phone->text(), m_smsCode->text()};
    QPointer<RegisterView> self(this);
    const RegisterOutcome outcome = co_await RegisterExchange::run(
        *context().client(), RegisterExchange::requestFields(registration));
    if (!self)
        co_return;
    // The answers common to all service calls are shown by ServiceNotices and end the handling
    // here.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;

    using Kind = RegisterOutcome::Kind;
    switch (outcome.kind) {
    case Kind::WrongCode:
        // On a wrong code the boxes keep their values, and only the focus moves to the SMS box.
        MessageBox::warn(owner, QStringLiteral("短信验证码效验失败"));
        m_smsCode->setFocus();
        break;
    case Kind::NameTaken:
        MessageBox::warn(owner, QStringLiteral("用户名已存在,请重新填写"));
        m_account->setFocus();
        break;
    case Kind::Registered:
        MessageBox::show(owner, QStringLiteral("注册成功,请牢记您的注册信息"), MessageBox::Confirm,
                         QStringLiteral("成功"), MessageBox::InformationIcon);
        // The login view first (the shell shows it at once): hiding this view takes the focus
        // from its boxes, which then all show their placeholders again.
        Q_EMIT registered(registration.account);
        // A pending code's countdown keeps running after the form is cleared.
        for (QLineEdit* edit : {m_account, m_password, m_payPassword, m_name, m_phone, m_smsCode})
            clearBox(edit);
        // Clearing drew the phone box's normal frame; while its code is pending it stays
        // locked and looks it.
        if (m_phoneLocked)
            setPhoneLocked(true);
        break;
    case Kind::Other:
        // An unknown answer shows the service's own text.
        MessageBox::show(owner, outcome.text, MessageBox::Confirm, QStringLiteral("提示"),
                         MessageBox::WarningIcon);
        break;
    // Every other outcome kind is ignored.
    default:
        break;
    }
}
