/*
 * Builds the frameless password recovery window, fetches the picture code the service draws, and
 * submits the account, phone and typed code. open() reuses a window already directly owned by
 * owner; otherwise it creates one, centres it, shows it and starts the first picture fetch.
 * Clicking the picture fetches another, and each fetch bumps m_fetchTicket so that a late answer
 * cannot replace a newer picture. recover() checks the three boxes in order and sends them; on a
 * failed answer it fetches a new picture and clears the code box. Because the window deletes
 * itself on close, each coroutine checks a QPointer after every await.
 */
#include "session/RecoverPasswordView.h"

#include "session/core/AppContext.h"
#include "session/core/CredentialRules.h"
#include "session/core/ImageCodeExchange.h"
#include "session/core/RecoverPasswordExchange.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/EscapeCloses.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlaceholderRule.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"
#include "ui/TabChain.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// The boxes are centred in the 304-pixel window: (304 - 270) / 2 = 17.
constexpr int RecoverBoxLeft = 17;
constexpr int BoxWidth = 270;
const QSize PictureSize(114, 49);

// The window's captions are sized in pixels so that the subtitle fits its 270 pixels.
QFont captionFont(int pixels)
{
    // setPixelSize replaces whatever size yahei gave, so the caption's height does not follow the
    // screen's dots per inch.
    QFont font = Fonts::yahei(pixels);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// Only direct children are searched, so a recovery window owned by some other widget is not found.
// With a null owner there is no search, and each call makes a new window.
RecoverPasswordView* RecoverPasswordView::open(AppContext& context, QWidget* owner)
{
    if (owner) {
        const auto open =
            owner->findChildren<RecoverPasswordView*>(QString(), Qt::FindDirectChildrenOnly);
        if (!open.isEmpty()) {
            open.first()->raise();
            open.first()->activateWindow();
            return open.first();
        }
    }
    auto* view = new RecoverPasswordView(context, owner);
    // The window is moved so that its centre meets the owner's: with the owner centred at (500,
    // 400), the top-left becomes (500 - 152, 400 - 174) = (348, 226).
    if (owner)
        view->move(owner->geometry().center() -
                   QPoint(WindowSize.width() / 2, WindowSize.height() / 2));
    view->show();
    // The fetch is started after show and is not awaited; the blank picture stays until the answer
    // arrives.
    view->fetchImageCode();
    return view;
}

// With Qt::Window the view is a top-level window of its own even though it has a parent.
// WA_DeleteOnClose deletes it on close, which is why the coroutines below guard themselves with
// QPointer.
RecoverPasswordView::RecoverPasswordView(AppContext& context, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_context(context)
{
    setObjectName(QStringLiteral("RecoverPasswordView"));
    setAttribute(Qt::WA_DeleteOnClose);
    EscapeCloses::install(this);
    setWindowTitle(QStringLiteral("找回密码"));
    setFixedSize(WindowSize);

    auto* title =
        new KitLabel(QStringLiteral("找回密码"), captionFont(16), Colours::caption(), this);
    title->setObjectName(QStringLiteral("recoverTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(RecoverBoxLeft, 22, BoxWidth, 28);
    auto* subtitle = new KitLabel(QStringLiteral("双密码将以短信形式发送至您的注册手机号中"),
                                  captionFont(13), Colours::caption(), this);
    subtitle->setObjectName(QStringLiteral("recoverSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setGeometry(RecoverBoxLeft, 54, BoxWidth, 22);

    m_account = box(QStringLiteral("accountEdit"), QStringLiteral("用户名"),
                    QRect(RecoverBoxLeft, 88, BoxWidth, 50));
    m_phone = box(QStringLiteral("phoneEdit"), QStringLiteral("手机号"),
                  QRect(RecoverBoxLeft, 148, BoxWidth, 50));
    // The code row is a little wider than the boxes above: box, gap and picture centred.
    const int rowWidth = 163 + 4 + PictureSize.width();
    // rowWidth is 163 + 4 + 114 = 281, so rowLeft is (304 - 281) / 2 = 11, six pixels left of the
    // boxes above.
    const int rowLeft = (WindowSize.width() - rowWidth) / 2;
    m_code =
        box(QStringLiteral("codeEdit"), QStringLiteral("验证码"), QRect(rowLeft, 208, 163, 50));
    // Sixty-four characters are allowed in the other boxes, but only sixteen here.
    m_code->setMaxLength(16);

    m_codePicture = new KitButton(QString(), this);
    m_codePicture->setObjectName(QStringLiteral("codePicture"));
    // The picture starts at 11 + 163 + 4 = 178 and ends at 292, leaving 12 pixels on the right,
    // the same as the row's left margin.
    m_codePicture->setGeometry(QRect(QPoint(rowLeft + 163 + 4, 208), PictureSize));
    m_codePicture->setHandCursor(true);
    m_codePicture->setToolTip(QStringLiteral("看不清？点击换一张"));
    // Empty bytes show the blank art and also empty m_pictureBytes until the first fetch lands.
    showCodePicture({});
    connect(m_codePicture, &KitButton::clicked, this, [this] { fetchImageCode(); });

    m_recoverButton = new KitButton(QStringLiteral("立即找回"), this);
    m_recoverButton->setObjectName(QStringLiteral("recoverButton"));
    // The button is centred: (304 - 110) / 2 = 97.
    m_recoverButton->setGeometry((WindowSize.width() - 110) / 2, 282, 110, 34);
    m_recoverButton->setCaptionFont(captionFont(13));
    m_recoverButton->setCaptionColour(Qt::white);
    m_recoverButton->setHandCursor(true);
    const QSize buttonSize(110, 34);
    m_recoverButton->setPictures(
        ArtLibrary::pixmap(QStringLiteral("button_recover_normal"), buttonSize),
        ArtLibrary::pixmap(QStringLiteral("button_recover_hover"), buttonSize),
        ArtLibrary::pixmap(QStringLiteral("button_recover_pressed"), buttonSize),
        ArtLibrary::pixmap(QStringLiteral("button_recover_disabled"), buttonSize));
    connect(m_recoverButton, &KitButton::clicked, this, [this] { recover(); });
    // Enter in any box goes through click, so it follows the same checks as a mouse click.
    for (QLineEdit* edit : {m_account, m_phone, m_code})
        connect(edit, &QLineEdit::returnPressed, m_recoverButton, &KitButton::click);

    m_closeButton = new KitButton(QString(), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // The button sits 8 pixels from the right and top edges: 304 - 32 + 24 = 296.
    m_closeButton->setGeometry(WindowSize.width() - 32, 8, 24, 24);
    // NoFocus keeps the button out of the tab order as well as off the keyboard.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(QStringLiteral("关闭"));
    const QSize closeSize(24, 24);
    m_closeButton->setPictures(
        ArtLibrary::pixmap(QStringLiteral("button_close_normal"), closeSize),
        ArtLibrary::pixmap(QStringLiteral("button_close_hover"), closeSize),
        ArtLibrary::pixmap(QStringLiteral("button_close_pressed"), closeSize));
    connect(m_closeButton, &KitButton::clicked, this, &QWidget::close);

    // The close button is Escape's; the code picture (a new one on Space) follows its box.
    TabChain::set({m_account, m_phone, m_code, m_codePicture, m_recoverButton});
}

QLineEdit* RecoverPasswordView::box(const QString& name, const QString& placeholder, QRect rect)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    edit->setFont(Fonts::yahei(13));
    edit->setTextMargins(10, 0, 10, 0);
    edit->setMaxLength(64);
    // Only the border changes with focus: grey normally, the highlight colour while the box has
    // the focus.
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #d0d8e0; background: white; }"
                                       "QLineEdit:focus { border: 1px solid %1; }")
                            .arg(Colours::highlight().name()));
    new PlaceholderRule(edit, placeholder, Qt::black);
    return edit;
}

void RecoverPasswordView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The art is requested at the window's own size and drawn over the whole rect on every paint.
    painter.drawPixmap(rect(), ArtLibrary::pixmap(QStringLiteral("recover_background"), size()));
}

// The window has no system frame: it is moved by dragging its background.
void RecoverPasswordView::mousePressEvent(QMouseEvent* event)
{
    // Only presses that reach the window itself start a drag; a press in a line edit is taken by
    // the edit.
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset from the window's corner to the cursor is kept while dragging. A press at
        // (400, 300) on a window at (350, 280) gives (50, 20); a move to (420, 310) then puts the
        // window at (370, 290).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void RecoverPasswordView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void RecoverPasswordView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of any button ends the drag.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void RecoverPasswordView::showCodePicture(const QByteArray& bytes)
{
    // The bytes are kept even when they fail to decode, so codePictureBytes can be non-empty while
    // the blank art is shown.
    m_pictureBytes = bytes;
    QImage image;
    QPixmap picture;
    if (!bytes.isEmpty() && image.loadFromData(bytes))
        picture = ArtLibrary::atScreenDensity(image, PictureSize);
    else
        picture = ArtLibrary::pixmap(QStringLiteral("image_code_blank"), PictureSize);
    // The same pixmap is given for every state, so hovering and pressing do not change the
    // picture.
    m_codePicture->setPictures(picture, picture, picture);
}

QCoro::Task<> RecoverPasswordView::fetchImageCode()
{
    // Only the newest fetch may set the picture: its code is the one the cookie holds.
    const int ticket = ++m_fetchTicket;
    // The client is looked up before the await, while the window certainly exists.
    QPointer<RecoverPasswordView> self(this);
    const ImageCodeOutcome outcome = co_await ImageCodeExchange::run(*m_context.client());
    // A closed window is gone: nothing is set on it.
    if (!self || ticket != m_fetchTicket)
        co_return;
    // A failed fetch with no bytes shows the blank art again.
    showCodePicture(outcome.picture);
}

void RecoverPasswordView::clearCode()
{
    m_code->clear();
    // The placeholder rule is restored only when the box lacks the focus; a focused box is left
    // empty for typing.
    if (!m_code->hasFocus())
        PlaceholderRule::of(m_code)->restore();
}

QCoro::Task<> RecoverPasswordView::recover()
{
    // The boxes are checked in screen order, and the first missing one takes the focus without any
    // message.
    for (QLineEdit* edit : {m_account, m_phone, m_code}) {
        if (PlaceholderRule::isMissing(edit)) {
            edit->setFocus();
            co_return;
        }
    }
    const QString error = QStringLiteral("错误");
    // Only lengths are checked here; the phone comes before the code, so a bad phone hides a bad
    // code.
    if (!CredentialRules::hasLength(m_phone->text(), CredentialRules::PhoneLength)) {
        SystemMessageBox::show(this, QStringLiteral("请输入正确的手机号"), error);
        m_phone->setFocus();
        co_return;
    }
    if (!CredentialRules::hasLength(m_code->text(), CredentialRules::ImageCodeLength)) {
        SystemMessageBox::show(this, QStringLiteral("请输入正确的验证码"), error);
        m_code->setFocus();
        co_return;
    }

    // busy lives in the coroutine frame until recover returns, across the await and the message
    // boxes below.
    BusyIndicator busy{m_recoverButton};
    const QStringList fields =
        RecoverPasswordExchange::requestFields(m_account->text(), m_phone->text(), m_code->text());
    QPointer<RecoverPasswordView> self(this);
    const RecoverPasswordOutcome outcome =
        co_await RecoverPasswordExchange::run(*m_context.client(), fields);
    // No login owns the recovery: its answer counts whoever logged in or out meanwhile.
    if (!self)
        co_return;

    const QString failed = QStringLiteral("找回失败");
    // Every failure uses the picture up: a new one is fetched and the typed code cleared.
    auto failure = [this, &self, &failed](const QString& message) {
        fetchImageCode();
        if (!message.isEmpty())
            SystemMessageBox::show(this, message, failed,
                                   SystemMessageBox::Ok | SystemMessageBox::IconError);
        if (self)
            clearCode();
    };
    using Kind = RecoverPasswordOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Refused:
        // A refused answer neither fetches a new picture nor clears the typed code.
        ServiceNotices::showRefusedInput(this, outcome.text);
        break;
    // An empty message skips the box: a network failure only renews the picture and clears the
    // code.
    case Kind::NetworkFailure:
        failure({});
        break;
    case Kind::NoMatch:
        failure(QStringLiteral("用户名或注册手机号不正确,请正确填写"));
        break;
    case Kind::WrongCode:
        failure(QStringLiteral("验证码不正确,请确认后重新提交"));
        break;
    case Kind::HourlyLimit:
        failure(QStringLiteral("为了您的账户安全,密码找回功能每小时仅能使用一次,请稍后再试"));
        break;
    case Kind::SendFailed:
        failure(QStringLiteral("未知原因导致密码找回短信发送失败,请稍后再试,或联系管理员"));
        break;
    case Kind::Recovered:
        // After the message, close deletes the window, taking the typed values with it.
        SystemMessageBox::show(
            this,
            QStringLiteral(
                "双密码短信已发送至您的手机,为了您的账户安全,请在阅读并牢记短信内容后,删除该短信"),
            QStringLiteral("找回成功"), SystemMessageBox::Ok | SystemMessageBox::IconInformation);
        if (self)
            close();
        break;
    // An unknown answer leaves the picture and the boxes untouched.
    case Kind::Other:
        break;
    }
}
