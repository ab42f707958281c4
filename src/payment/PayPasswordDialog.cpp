#include "payment/PayPasswordDialog.h"

#include "payment/core/OrderSource.h"
#include "payment/core/PaidQueryBranch.h"
#include "payment/core/RechargeOrderBranch.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "shell/ViewBase.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/EscapeCloses.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitPanel.h"
#include "ui/MessageBox.h"
#include "ui/PlaceholderRule.h"
#include "ui/ServiceNotices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// What the orders out hold (one each), so that views built meanwhile wait too.
QList<std::vector<std::unique_ptr<BusyIndicator>>*>& ordersOut()
{
    static QList<std::vector<std::unique_ptr<BusyIndicator>>*> holds;
    return holds;
}

} // namespace

void PayPasswordDialog::waitForOrderOut(const QList<QWidget*>& orderButtons)
{
    for (auto* holds : std::as_const(ordersOut()))
        holds->push_back(std::make_unique<BusyIndicator>(orderButtons));
}

PayPasswordDialog* PayPasswordDialog::open(AppContext& context, Shell& shell, OrderSource& source)
{
    PayPasswordDialog* dialog = nullptr;
    const QList<PayPasswordDialog*> children =
        shell.messageOwner()->findChildren<PayPasswordDialog*>(Qt::FindDirectChildrenOnly);
    for (PayPasswordDialog* child : children) {
        if (child->isVisible())
            dialog = child;
    }
    const bool reopened = dialog != nullptr;
    if (!dialog) {
        dialog = new PayPasswordDialog(context, shell);
        QWidget* owner = shell.messageOwner();
        dialog->move(owner->frameGeometry().center() - dialog->rect().center());
    }
    // The order that is out keeps its dialog: the amount and the password stay its own.
    if (!dialog->m_requestOut)
        dialog->capture(source);
    dialog->show();
    if (reopened)
        dialog->raise();
    dialog->activateWindow();
    return dialog;
}

PayPasswordDialog* PayPasswordDialog::current()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<PayPasswordDialog*>(window);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

PayPasswordDialog::PayPasswordDialog(AppContext& context, Shell& shell)
    : QWidget(shell.messageOwner(), Qt::Dialog), m_context(context), m_shell(shell)
{
    setObjectName(QStringLiteral("PayPasswordDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    EscapeCloses::install(this);
    // The dialog belongs to the account that opened it.
    connect(&context.account(), &AccountState::loggedOut, this, &QWidget::close);
    setWindowTitle(QStringLiteral("支付密码"));
    setFixedSize(DialogSize);

    auto* panel = new KitPanel(this);
    panel->setObjectName(QStringLiteral("payPanel"));
    panel->setColours(QColor(255, 255, 255, 250), QColor(255, 255, 255, 250));
    panel->setBorder(Colours::placeholder());
    panel->setGeometry(10, 10, 390, 144);

    auto* caption =
        new KitLabel(QStringLiteral("支付金额"), Fonts::yahei(15), Colours::caption(), panel);
    caption->setObjectName(QStringLiteral("payCaption"));
    caption->setGeometry(20, 12, 100, 40);
    m_amount = new KitLabel(QString(), Fonts::yahei(15), Colours::orange(), panel);
    m_amount->setObjectName(QStringLiteral("payAmountLine"));
    m_amount->setGeometry(124, 12, 250, 40);

    auto* lock = new QLabel(panel);
    lock->setObjectName(QStringLiteral("payLockPicture"));
    lock->setPixmap(ArtLibrary::pixmap(QStringLiteral("pay_lock"), QSize(48, 48)));
    lock->setGeometry(20, 74, 48, 48);

    m_password = new QLineEdit(panel);
    m_password->setObjectName(QStringLiteral("payPasswordEdit"));
    m_password->setFont(Fonts::yahei(12));
    m_password->setGeometry(78, 77, 199, 42);
    auto* rule =
        new PlaceholderRule(m_password, QStringLiteral("请输入支付密码"), Colours::caption(), true);
    // Masked with the character of code 7, which the platform's OEM code page draws as a
    // bullet; the control character itself would draw nothing at all.
    rule->setMaskCharacter(QChar(0x25CF));

    m_pay = new KitButton(QStringLiteral("支付"), panel);
    m_pay->setObjectName(QStringLiteral("payButton"));
    m_pay->setCaptionFont(Fonts::yahei(14));
    m_pay->setGeometry(299, 74, 69, 48);
    m_pay->setHandCursor(true);
    connect(m_pay, &KitButton::clicked, this, [this] { submit(); });
    // Return or Enter in the password box pays, as a dialog's default button would (a
    // disabled "支付", while the order is out, ignores it).
    connect(m_password, &QLineEdit::returnPressed, m_pay, &KitButton::click);
}

void PayPasswordDialog::capture(OrderSource& source)
{
    // The skin is read from the program's folder each time; without it the dialog is
    // drawn in the highlight colour alone.
    m_skin = ArtLibrary::skin(skinFileName(), size());
    update();

    m_source = &source;
    source.captureOrder(m_order);
    if (m_order.kind.isEmpty())
        m_amount->clear(); // nothing to pay for: "支付" sends nothing
    else if (source.queryBranch())
        m_amount->setText(QStringLiteral("2元"));
    else
        m_amount->setText(m_order.priceText() + QStringLiteral("元"));
}

void PayPasswordDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colours::highlight());
    if (!m_skin.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_skin);
    }
}

QList<QWidget*> PayPasswordDialog::orderButtons() const
{
    QList<QWidget*> buttons;
    const QList<ViewBase*> views = m_shell.messageOwner()->findChildren<ViewBase*>();
    for (ViewBase* view : views) {
        if (const auto* source = dynamic_cast<const OrderSource*>(view))
            buttons += source->orderButtons();
    }
    return buttons;
}

QCoro::Task<> PayPasswordDialog::submit()
{
    if (!m_context.session().loggedIn)
        co_return;
    if (PlaceholderRule::isMissing(m_password)) {
        m_password->setFocus();
        co_return;
    }
    const QString payPassword = m_password->text();
    // The view that captured the order sends it: a paid query or a recharge order.
    PaidQueryBranch* query = m_source ? m_source->queryBranch() : nullptr;
    RechargeOrderBranch* recharge = m_source ? m_source->rechargeBranch() : nullptr;
    if (m_order.kind.isEmpty() || (!query && !recharge))
        co_return;
    // The order owns the dialog until its reply has been handled: a second press cannot
    // send it twice, the password stays as it was sent, and no other order can take the
    // dialog over (every button that asks for it waits).
    BusyIndicator busy{m_pay, m_password};
    std::vector<std::unique_ptr<BusyIndicator>> waiting;
    waiting.push_back(std::make_unique<BusyIndicator>(orderButtons()));
    ordersOut().append(&waiting);
    QPointer<PayPasswordDialog> self(this);
    m_requestOut = true;
    if (query)
        co_await query->submitQuery(*this, payPassword);
    else
        co_await recharge->placeOrder(*this, payPassword);
    ordersOut().removeOne(&waiting);
    if (self)
        m_requestOut = false;
}

bool PayPasswordDialog::settleShared(QWidget* owner, const ServiceOutcome& outcome,
                                     const QString& which)
{
    if (!outcome.stale && outcome.shared == ServiceOutcome::Shared::NetworkFailure) {
        MessageBox::warn(owner, ServiceNotices::networkFailureText() + which);
        return true;
    }
    return ServiceNotices::settleShared(owner, outcome);
}

void PayPasswordDialog::wrongPayPassword(QWidget* owner, PayPasswordDialog* open,
                                         const QString& which)
{
    MessageBox::warn(owner, QStringLiteral("支付密码错误,请重新输入") + which);
    if (open) {
        open->m_password->clear();
        open->m_password->setFocus();
    }
}
