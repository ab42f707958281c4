/*
 * Runs the funds section's side strip and its top-up page. The strip's three buttons call
 * selectPage, which repaints the strip and shows either the top-up page or one of the transfer and
 * withdrawal views that the shell provides. The top-up page takes an amount, a method and the
 * agreement box. submitTopUp sends the request and passes the outcome to showOutcome, which opens
 * a QR window, opens a web address or shows a message. switchLoggedIn resets the page on logout
 * and ties the submit button's rule to the login state and the agreement box.
 */
#include "funds/TopUpView.h"

#include "funds/CreditTransferView.h"
#include "funds/QrPayWindow.h"
#include "funds/WithdrawView.h"
#include "funds/core/FundsAmount.h"
#include "funds/core/TopUpExchange.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitPanel.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/StripKeys.h"
#include "ui/SystemMessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace {

// caption is a UTF-8 literal that becomes a QString where the radio button is made. code is the
// value sent to the service and the key methodOption looks up.
struct Method
{
    const char* caption;
    QString code;
};

const QList<Method>& methods()
{
    // The order sets the radio positions from top to bottom and the button-group ids; methodOption
    // relies on index i here matching m_options.
    static const QList<Method> list = {{"微信支付", TopUpExchange::weixin()},
                                       {"QQ钱包支付", TopUpExchange::qq()},
                                       {"银联无卡快捷支付", TopUpExchange::kuaijie()},
                                       {"支付宝", TopUpExchange::zhifubao()}};
    return list;
}

} // namespace

TopUpView::TopUpView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent), m_method(TopUpExchange::kuaijie())
{
    setObjectName(QStringLiteral("TopUpView"));
    resize(886, 477);
    buildStrip();
    buildTopUpPage();
    paintStrip();
}

void TopUpView::buildStrip()
{
    auto* panel = new KitPanel(this);
    panel->setObjectName(QStringLiteral("fundsStrip"));
    panel->setColours(QColor(246, 246, 246), QColor(240, 240, 240));
    panel->setGeometry(0, 0, 180, 477);
    struct Entry
    {
        const char* caption;
        const char* icon;
        const char* name;
    };
    static const Entry entries[] = {{"账户充值", "funds_strip_topup", "stripTopUp"},
                                    {"信用转换", "funds_strip_transfer", "stripCreditTransfer"},
                                    {"资金提现", "funds_strip_withdraw", "stripWithdraw"}};
    // Page numbers are i + 1, so the strip covers pages 1 to 3 in this order.
    for (int i = 0; i < 3; ++i) {
        auto* button = new KitButton(QString::fromUtf8(entries[i].caption), panel);
        button->setObjectName(QString::fromLatin1(entries[i].name));
        button->setCaptionFont(Fonts::yahei(15));
        button->setCaptionColour(Colours::caption());
        button->setHandCursor(true);
        button->setGeometry(2, i * 50, 176, 50);
        auto* icon = new QLabel(button);
        icon->setPixmap(ArtLibrary::pixmap(QString::fromLatin1(entries[i].icon), QSize(26, 26)));
        icon->setGeometry(14, 12, 26, 26);
        // Clicks on the icon pass through to the button beneath it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int page = i + 1;
        connect(button, &KitButton::clicked, this, [this, page] { selectPage(page); });
        m_strip.append(button);
    }
    // StripKeys is given the buttons in page order, and paintStrip tells it the current page.
    m_stripKeys = new StripKeys({m_strip.begin(), m_strip.end()}, this);
}

void TopUpView::buildTopUpPage()
{
    m_topUpPage = new QWidget(this);
    m_topUpPage->setObjectName(QStringLiteral("topUpPage"));
    // Sits right of the 180-pixel strip with a 1-pixel gap: 181 + 705 = 886, the view's width.
    m_topUpPage->setGeometry(181, 0, 705, 477);
    m_topUpPage->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; border: 1px solid rgb(192,192,192); padding: 0 6px; }"
        "QLineEdit:focus { border-color: rgb(0,136,255); }"));

    auto* caption = new KitLabel(QStringLiteral("充值金额："), Fonts::yahei(13), Colours::caption(),
                                 m_topUpPage);
    caption->setGeometry(40, 36, 100, 36);
    m_amount = new QLineEdit(m_topUpPage);
    m_amount->setObjectName(QStringLiteral("topUpAmountEdit"));
    caption->setBuddy(m_amount);
    m_amount->setFont(Fonts::yahei(13));
    m_amount->setMaxLength(20);
    m_amount->setGeometry(140, 34, 220, 40);

    m_methods = new QButtonGroup(this);
    m_methods->setExclusive(true);
    for (int i = 0; i < methods().size(); ++i) {
        const Method& method = methods().at(i);
        auto* option = new QRadioButton(QString::fromUtf8(method.caption), m_topUpPage);
        option->setObjectName(QStringLiteral("method_") + method.code);
        option->setGeometry(60, 110 + i * 52, 260, 36);
        option->setCursor(Qt::PointingHandCursor);
        // The id equals the index in methods() and in m_options.
        m_methods->addButton(option, i);
        m_options.append(option);
        const QString code = method.code;
        connect(option, &QRadioButton::clicked, this, [this, code] { chooseMethod(code); });
    }
    // The starting option is checked before styleOptions, so its bold font and colour are applied.
    methodOption(m_method)->setChecked(true);
    styleOptions();

    auto* picture = new QLabel(m_topUpPage);
    picture->setObjectName(QStringLiteral("topUpPicture"));
    picture->setPixmap(ArtLibrary::pixmap(QStringLiteral("topup_picture"), QSize(256, 256)));
    picture->setGeometry(400, 70, 256, 256);

    m_agreement = new QCheckBox(QStringLiteral("我已了解：账户余额仅能提现至账户本人（注册时填写的"
                                               "姓名）银行卡中，请您谨慎选择充值/付款。"),
                                m_topUpPage);
    m_agreement->setObjectName(QStringLiteral("topUpAgreement"));
    m_agreement->setFont(Fonts::yahei(9));
    m_agreement->setGeometry(40, 350, 650, 28);
    m_agreement->setCursor(Qt::PointingHandCursor);

    m_submit = new KitButton(QString(), m_topUpPage);
    m_submit->setObjectName(QStringLiteral("topUpSubmitButton"));
    m_submit->setPurpose(QStringLiteral("立即充值"));
    m_submit->setPictures(
        ArtLibrary::pixmap(QStringLiteral("button_submit_normal"), QSize(150, 46)),
        ArtLibrary::pixmap(QStringLiteral("button_submit_hover"), QSize(150, 46)),
        ArtLibrary::pixmap(QStringLiteral("button_submit_pressed"), QSize(150, 46)),
        ArtLibrary::pixmap(QStringLiteral("button_submit_disabled"), QSize(150, 46)));
    m_submit->setHandCursor(true);
    m_submit->setGeometry(40, 396, 150, 46);
    // Disabled at first, because the agreement box starts unticked.
    BusyIndicator::setRuleEnabled(m_submit, false);
    // While a request is out the button stays disabled; it follows the box afterwards.
    connect(m_agreement, &QCheckBox::clicked, this, [this] {
        BusyIndicator::setRuleEnabled(m_submit, m_agreement->isChecked() && session().loggedIn);
    });
    connect(m_submit, &KitButton::clicked, this, [this] { submitTopUp(); });
}

void TopUpView::switchLoggedIn(bool loggedOut)
{
    if (loggedOut) {
        // Nothing of a top-up begun for one account is offered to the next.
        if (!BusyIndicator::isHeld(m_amount))
            m_amount->clear();
        // The first method again, without taking the focus from the login view.
        m_method = TopUpExchange::kuaijie();
        methodOption(m_method)->setChecked(true);
        styleOptions();
        m_agreement->setChecked(false);
    }
    // The submit rule holds only when someone is logged in and the box is ticked; this runs on
    // login as well as on logout.
    BusyIndicator::setRuleEnabled(m_submit, !loggedOut && m_agreement->isChecked());
}

QRadioButton* TopUpView::methodOption(const QString& code) const
{
    // A linear search: index i in methods() is index i in m_options. An unknown code gives null.
    for (int i = 0; i < methods().size(); ++i) {
        if (methods().at(i).code == code)
            return m_options.at(i);
    }
    return nullptr;
}

void TopUpView::chooseMethod(const QString& code)
{
    QRadioButton* option = methodOption(code);
    // An unknown code changes nothing.
    if (!option)
        return;
    m_method = code;
    option->setChecked(true);
    styleOptions();
    // The focus leaves the option so that no focus frame stays around it.
    m_topUpPage->setFocus();
}

void TopUpView::styleOptions()
{
    for (QRadioButton* option : std::as_const(m_options)) {
        const bool selected = option->isChecked();
        option->setFont(Fonts::yahei(13, selected));
        QPalette palette = option->palette();
        palette.setColor(QPalette::WindowText, selected ? Colours::highlight() : QColor(Qt::black));
        palette.setColor(QPalette::ButtonText, selected ? Colours::highlight() : QColor(Qt::black));
        option->setPalette(palette);
    }
}

void TopUpView::paintStrip()
{
    // The skins are read from the program's folder whenever the strip changes.
    const QPixmap down = ArtLibrary::skin(QStringLiteral("btn_down.png"), QSize(176, 50),
                                          QStringLiteral("skin_side_pressed"));
    const QPixmap normal = ArtLibrary::skin(QStringLiteral("btn_highlight1.png"), QSize(176, 50),
                                            QStringLiteral("skin_side_normal"));
    for (int i = 0; i < m_strip.size(); ++i) {
        KitButton* entry = m_strip.at(i);
        // m_page counts from 1 and i from 0. The current entry shows the pressed picture in all
        // three states; the others use it only when pressed.
        if (i + 1 == m_page)
            entry->setPictures(down, down, down);
        else
            entry->setPictures(normal, normal, down);
    }
    m_stripKeys->setCurrent(m_page);
}

template <typename Page> void TopUpView::setPageVisible(bool visible)
{
    if (visible) {
        // Showing goes through view, which may build the page; hiding goes through builtView, so a
        // page that was never shown is not built only to be hidden.
        if (auto* page = shell().view<Page>())
            page->show();
    } else if (auto* page = shell().builtView<Page>()) {
        page->hide();
    }
}

void TopUpView::selectPage(int page)
{
    // Out-of-range pages are ignored, and the state stays as it was.
    if (page < 1 || page > 3)
        return;
    m_page = page;
    paintStrip();
    // The withdrawal and transfer pages are this view's own, laid over its page area and
    // built when first shown.
    setPageVisible<CreditTransferView>(page == 2);
    setPageVisible<WithdrawView>(page == 3);
    m_topUpPage->setVisible(page == 1);
}

QCoro::Task<> TopUpView::submitTopUp()
{
    if (!session().loggedIn)
        co_return;
    // The normalized text is written back before it is checked, so the box shows exactly what is
    // sent.
    m_amount->setText(FundsAmount::normalized(m_amount->text()));
    if (!FundsAmount::positive(m_amount->text())) {
        SystemMessageBox::show(shell().messageOwner(), QStringLiteral("金额输入有误"),
                               QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconError);
        co_return;
    }

    QPointer<TopUpView> self(this);
    // Copied before the await, so a change of method or amount during the request does not alter
    // what the reply is shown with.
    const QString method = m_method;
    const QString amountText = m_amount->text();
    // The amount stays as it was sent until the answer is in; the agreement rule decides
    // the button afterwards.
    BusyIndicator busy{m_submit, m_amount};
    const Session& s = session();
    const QStringList fields =
        TopUpExchange::requestFields(s.userName, s.loginPassword, method, amountText);
    const TopUpOutcome outcome = co_await TopUpExchange::run(*context().client(), fields, method);
    // If the view was deleted during the await, nothing is shown.
    if (!self)
        co_return;
    showOutcome(outcome, method, amountText);
}

void TopUpView::showOutcome(const TopUpOutcome& outcome, const QString& method,
                            const QString& amountText)
{
    QWidget* owner = shell().messageOwner();
    // Shared replies are settled first, with a kit box titled "登录失败" for their failures.
    if (ServiceNotices::settleShared(owner, outcome,
                                     ServiceNotices::FailureBox::kit(QStringLiteral("登录失败"))))
        return;
    using Kind = TopUpOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Maintenance:
        SystemMessageBox::show(owner, QStringLiteral("该充值渠道正在维护,请使用其他充值方式"),
                               QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconError);
        break;
    case Kind::QrLink: {
        // The payment window belongs to the account that asked for it.
        QrPayWindow* window = QrPayWindow::open(owner, method, outcome.link, amountText);
        // A logout closes the window, which then deletes itself.
        connect(&account(), &AccountState::loggedOut, window, &QWidget::close);
        break;
    }
    case Kind::BrowserLink:
        // Only Yes opens the address; No or closing the box leaves nothing done.
        if (SystemMessageBox::show(
                owner, QStringLiteral("确定向账户充值 ") + amountText + QStringLiteral(" 元吗？"),
                QStringLiteral("提示"), SystemMessageBox::YesNo | SystemMessageBox::IconQuestion) !=
            SystemMessageBox::YesResult)
            break;
        ServiceNotices::openWebAddress(owner, outcome.link);
        break;
    case Kind::ServiceRefusal:
        // The service said no (amount, account, method): its own words, nothing else.
        SystemMessageBox::show(owner, outcome.text, QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconError);
        break;
    default:
        // Any other reply shows nothing.
        break;
    }
}
