/*
 * Holds the strip and a stack of four query pages, and runs the free ID lookup and the paid
 * queries. Page n is stack index n − 1. A paid button goes through startPaidCheck, which records
 * the pending kind and opens PayPasswordDialog with this view. captureOrder fills an order from
 * that kind and the current fields, and submitQuery sends a dialog's order, fills in the page and
 * calls settleCharge for the balance and the dialog. The ID page's paid button is enabled only by
 * a successful free lookup. switchLoggedIn(true) wipes the fields and results.
 */
#include "verify/VerificationView.h"

#include "payment/PayPasswordDialog.h"
#include "protocol/Amount.h"
#include "protocol/ServiceClient.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/GateNotice.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"
#include "verify/EnterprisePage.h"
#include "verify/IdCheckPage.h"
#include "verify/ThreeElementPage.h"
#include "verify/VerificationStrip.h"
#include "verify/core/EnterpriseFieldMap.h"
#include "verify/core/IdInfoLookup.h"
#include "verify/core/QueryKinds.h"
#include "verify/core/QueryResultText.h"
#include "verify/core/VerifyQueryExchange.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

namespace {

// Only an empty text counts as missing; a field that holds only spaces counts as filled.
bool filled(const QLineEdit* edit)
{
    return !edit->text().isEmpty();
}

} // namespace

VerificationView::VerificationView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("VerificationView"));
    resize(ViewSize);
    setAutoFillBackground(true);
    // The white Window palette together with autoFill paints the background white behind the strip
    // and the pages.
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    m_strip = new VerificationStrip(this);
    m_strip->setGeometry(0, 0, VerificationStrip::Width, ViewSize.height());
    connect(m_strip, &VerificationStrip::entryClicked, this, [this](int page) {
        // Clicks on the strip change the page only when logged in. The strip's selection changes
        // only inside selectPage, so a logged-out click changes nothing.
        if (session().loggedIn)
            selectPage(page);
    });

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("verificationPages"));
    // The pages take the width to the right of the strip: x 154, width ViewSize.width() − 154.
    m_pages->setGeometry(VerificationStrip::Width, 0, ViewSize.width() - VerificationStrip::Width,
                         ViewSize.height());
    m_idPage = new IdCheckPage(m_pages);
    m_bankPage = new ThreeElementPage(ThreeElementPage::Kind::BankCard, m_pages);
    m_phonePage = new ThreeElementPage(ThreeElementPage::Kind::Phone, m_pages);
    m_enterprisePage = new EnterprisePage(m_pages);
    // The order in which pages are added fixes the stack indexes that selectPage and currentPage
    // assume: ID 0, bank 1, phone 2, enterprise 3.
    for (QWidget* page :
         {static_cast<QWidget*>(m_idPage), static_cast<QWidget*>(m_bankPage),
          static_cast<QWidget*>(m_phonePage), static_cast<QWidget*>(m_enterprisePage)})
        m_pages->addWidget(page);

    connect(m_idPage->freeButton(), &KitButton::clicked, this, [this] { lookUpIdBasics(); });
    connect(m_idPage->paidButton(), &KitButton::clicked, this,
            [this] { startPaidCheck(QueryKinds::idCard()); });
    connect(m_bankPage->queryButton(), &KitButton::clicked, this,
            [this] { startPaidCheck(QueryKinds::bankCard()); });
    connect(m_phonePage->queryButton(), &KitButton::clicked, this,
            [this] { startPaidCheck(QueryKinds::phone()); });
    connect(m_enterprisePage->queryButton(), &KitButton::clicked, this,
            [this] { startPaidCheck(QueryKinds::enterprise()); });

    // restore() in switchLoggedIn returns to whatever is captured here. The capture must therefore
    // follow the building of all four pages.
    m_defaults.capture(this);
    // The argument means logged out, so the view starts with fields cleared and every query
    // button's rule disabled.
    switchLoggedIn(true);
    PayPasswordDialog::waitForOrderOut(orderButtons());
}

int VerificationView::currentPage() const
{
    // Turns the 0-based stack index into a page number: index 0 is page 1.
    return m_pages->currentIndex() + 1;
}

void VerificationView::switchLoggedIn(bool loggedOut)
{
    if (loggedOut) {
        // Names, numbers and what the logged-out account looked up are not left on screen.
        m_defaults.restore();
        m_idPage->clearValues();
        m_idPage->showPlaceholder();
        m_phonePage->setResultText(QString());
        m_bankPage->setResultText(QString());
        m_enterprisePage->setResultText(QString());
    }
    // For the four query buttons, the enabled rule follows the login state; the ID paid button is
    // handled separately below.
    BusyIndicator::setRuleEnabled(m_idPage->freeButton(), !loggedOut);
    BusyIndicator::setRuleEnabled(m_bankPage->queryButton(), !loggedOut);
    BusyIndicator::setRuleEnabled(m_phonePage->queryButton(), !loggedOut);
    BusyIndicator::setRuleEnabled(m_enterprisePage->queryButton(), !loggedOut);
    // Enabled only by a successful free lookup.
    BusyIndicator::setRuleEnabled(m_idPage->paidButton(), false);
}

void VerificationView::selectPage(int page)
{
    // Numbers outside IdPage..EnterpriseLookupPage are ignored, leaving both the strip and the
    // stack as they were.
    if (page < IdPage || page > EnterpriseLookupPage)
        return;
    m_strip->select(page);
    m_pages->setCurrentIndex(page - 1);
    m_idPage->freeButton()->setFocus();
}

void VerificationView::showEvent(QShowEvent* event)
{
    ViewBase::showEvent(event);
    m_idPage->freeButton()->setFocus();
}

bool VerificationView::event(QEvent* event)
{
    // Whenever the window is activated while the view is visible, focus returns to the free
    // button. The event is still passed on to ViewBase.
    if (event->type() == QEvent::WindowActivate && isVisible())
        m_idPage->freeButton()->setFocus();
    return ViewBase::event(event);
}

QCoro::Task<> VerificationView::lookUpIdBasics()
{
    if (!session().loggedIn)
        co_return;
    IdCheckPage& page = *m_idPage;
    // The number as its field leaves it when the focus moves on: upper case.
    page.upperCaseId();
    // The first empty field gets the focus, the name before the ID, and no message is shown.
    if (!filled(page.nameEdit())) {
        page.nameEdit()->setFocus();
        co_return;
    }
    if (!filled(page.idEdit())) {
        page.idEdit()->setFocus();
        co_return;
    }
    QWidget* owner = shell().messageOwner();
    // A photo on show comes from an earlier paid result. Cancelling the confirmation leaves every
    // value in place.
    if (!page.showsPlaceholder()) {
        const int answer = SystemMessageBox::show(
            owner, QStringLiteral("本次查询将会清除上次的查询内容,是否确认操作？"),
            QStringLiteral("提示"), SystemMessageBox::OkCancel | SystemMessageBox::IconQuestion);
        if (answer != SystemMessageBox::OkResult)
            co_return;
    }
    // Old values are cleared before the length check, so even a number rejected next has already
    // wiped the earlier result.
    page.clearValues();
    page.showPlaceholder();

    const QString idNumber = page.idEdit()->text();
    // A number failing hasLookupLength ends the lookup with a message and the paid button off.
    if (!IdInfoLookup::hasLookupLength(idNumber)) {
        SystemMessageBox::show(owner, QStringLiteral("请输入15或18位有效身份证号码"));
        BusyIndicator::setRuleEnabled(page.paidButton(), false);
        co_return;
    }
    const QString name = page.nameEdit()->text();
    // The QPointer notices if the view is destroyed while the request is awaited.
    QPointer<VerificationView> self(this);
    // The paid check follows this lookup only: until it succeeds there is none.
    BusyIndicator::setRuleEnabled(page.paidButton(), false);
    // outcome is declared outside the block so it outlives the BusyIndicator, whose scope covers
    // only the request.
    IdInfoOutcome outcome;
    {
        // The name and number stay as they were looked up.
        BusyIndicator busy{page.freeButton(), page.nameEdit(), page.idEdit()};
        outcome = co_await IdInfoLookup::run(*context().client(), context().config.idInfoOrigin,
                                             idNumber);
        if (!self)
            co_return;
    }
    // An answer under a login that has ended is dropped.
    if (outcome.stale)
        co_return;
    const IdBasicInfo& info = outcome.info;
    // When nothing is found, the paid button stays off and the message is the only result.
    if (!info.found()) {
        SystemMessageBox::show(owner, QStringLiteral("身份证号码填写有误"));
        BusyIndicator::setRuleEnabled(page.paidButton(), false);
        co_return;
    }
    page.genderValue()->setText(info.gender);
    page.birthValue()->setText(info.birthDate);
    page.placeValue()->setText(info.issuingPlace);
    // The name and number shown are the ones read before the request, not whatever the fields hold
    // now.
    page.nameValue()->setText(name);
    page.idValue()->setText(idNumber);
    // The verdict shows a pending text in the highlight colour until a paid check replaces it.
    page.verdictValue()->setColour(Colours::highlight());
    page.verdictValue()->setText(QStringLiteral("待查询"));
    page.showPlaceholder();
    // This is the only place that enables the paid button.
    BusyIndicator::setRuleEnabled(page.paidButton(), true);
}

bool VerificationView::requiredFieldsPresent(const QString& kind) const
{
    if (kind == QueryKinds::idCard())
        return filled(m_idPage->nameEdit()) && filled(m_idPage->idEdit());
    if (kind == QueryKinds::phone())
        return filled(m_phonePage->numberEdit()) && filled(m_phonePage->nameEdit()) &&
               filled(m_phonePage->idEdit());
    if (kind == QueryKinds::bankCard())
        return filled(m_bankPage->nameEdit()) && filled(m_bankPage->numberEdit()) &&
               filled(m_bankPage->idEdit());
    // Any kind other than the three above is checked against the enterprise query field.
    return filled(m_enterprisePage->queryEdit());
}

void VerificationView::startPaidCheck(const QString& kind)
{
    if (!session().loggedIn)
        return;
    QWidget* owner = shell().messageOwner();
    // The level gate comes before the field checks.
    if (!GateNotice::pass(owner, FeatureGates::Operation::PaidQuery, session().level))
        return;
    // The same upper-casing as the free lookup, so the order captures the number in upper case.
    if (kind == QueryKinds::idCard())
        m_idPage->upperCaseId();
    // A missing field ends the check silently.
    if (!requiredFieldsPresent(kind))
        return;
    // This is kept for captureOrder, which reads the fields only when the order is taken.
    m_pendingQueryKind = kind;
    KitButton* paid = m_idPage->paidButton();
    const bool idCheck = kind == QueryKinds::idCard();
    // The dialog opens only when the credit balance is at least Price.
    if (Amount::atLeast(session().creditBalance, QueryKinds::Price)) {
        // Each paid ID check needs a fresh free lookup.
        if (idCheck)
            BusyIndicator::setRuleEnabled(paid, false);
        PayPasswordDialog::open(context(), shell(), *this);
        return;
    }
    // For an ID check the busy indicator covers the paid button for the length of the warning
    // call; for the other kinds no button is given.
    BusyIndicator busy{idCheck ? paid : nullptr};
    MessageBox::warn(owner, QStringLiteral("信用点账户余额不足"));
}

QStringList VerificationView::queryFields(const QString& kind) const
{
    // The field order differs from the rows on screen: phone and bank give name, ID, number.
    // submitQuery reads asked by these positions.
    if (kind == QueryKinds::idCard())
        return {m_idPage->nameEdit()->text(), m_idPage->idEdit()->text()};
    if (kind == QueryKinds::phone())
        return {m_phonePage->nameEdit()->text(), m_phonePage->idEdit()->text(),
                m_phonePage->numberEdit()->text()};
    if (kind == QueryKinds::bankCard())
        return {m_bankPage->nameEdit()->text(), m_bankPage->idEdit()->text(),
                m_bankPage->numberEdit()->text()};
    return {m_enterprisePage->queryEdit()->text()};
}

void VerificationView::captureOrder(PendingOrder& order)
{
    order.kind = m_pendingQueryKind;
    order.queryFields = queryFields(m_pendingQueryKind);
    // Every kind carries the same price, QueryKinds::Price.
    order.price = QueryKinds::Price;
}

QList<QWidget*> VerificationView::orderButtons() const
{
    // The same four buttons, in page order.
    return {m_idPage->paidButton(), m_bankPage->queryButton(), m_phonePage->queryButton(),
            m_enterprisePage->queryButton()};
}

void VerificationView::settleCharge(AccountState::Generation askedUnder,
                                    std::optional<double> creditBalance, PayPasswordDialog* dialog,
                                    const QString& notice)
{
    // Without a balance in the reply the figure stays as it is until the next refresh.
    if (creditBalance)
        account().setCreditAfterQuery(askedUnder, *creditBalance);
    // An empty notice shows no success box. The ID match passes an empty notice, while the results
    // pass the order summary.
    if (!notice.isEmpty())
        SystemMessageBox::show(shell().messageOwner(), QStringLiteral("信息查询成功\n") + notice,
                               QStringLiteral("成功"), SystemMessageBox::IconInformation);
    // dialog is null here once the QPointer passed in has been cleared.
    if (dialog)
        dialog->close();
}

QCoro::Task<> VerificationView::submitQuery(PayPasswordDialog& dialog, QString payPassword)
{
    // The view and the dialog can both disappear while the request is awaited. Each is checked
    // through its QPointer afterwards.
    QPointer<VerificationView> self(this);
    QPointer<PayPasswordDialog> open(&dialog);
    // The order is copied before the await, so it remains valid even if the dialog is closed.
    const PendingOrder order = dialog.order();
    const QString kind = order.kind;
    const Session& s = session();
    const QStringList fields = VerifyQueryExchange::requestFields(
        s.userName, s.loginPassword, payPassword, kind, order.queryFields);
    // Taken before the request and handed to setCreditAfterQuery together with the reply's
    // balance.
    const AccountState::Generation askedUnder = account().generation();
    const VerifyQueryOutcome outcome =
        co_await VerifyQueryExchange::run(*context().client(), fields, kind);
    if (!self)
        co_return;
    QWidget* owner = shell().messageOwner();
    using Kind = VerifyQueryOutcome::Kind;
    // Every box says which query it answers.
    const QString which = QLatin1Char('\n') + order.summary();
    // When settleShared returns true, the outcome has been dealt with and nothing below runs.
    if (PayPasswordDialog::settleShared(owner, outcome, which))
        co_return;
    switch (outcome.kind) {
    case Kind::Refused:
    case Kind::NetworkFailure:
        // These are left to settleShared above; this switch adds nothing for them.
        break;
    case Kind::WrongPayPassword:
        // open is passed as a QPointer, so the dialog may already be gone.
        PayPasswordDialog::wrongPayPassword(owner, open, which);
        break;
    case Kind::QueryFailed:
        MessageBox::show(owner, QueryKinds::failureText(kind) + outcome.errorCode + which,
                         MessageBox::Confirm, QueryKinds::failureTitle(), MessageBox::WarningIcon);
        break;
    case Kind::IdMatch:
        m_idPage->verdictValue()->setText(outcome.verdict);
        // A photo that is not image data shows the placeholder.
        m_idPage->showPhoto(outcome.photo);
        settleCharge(askedUnder,
                     outcome.hasBalance ? std::optional(outcome.creditBalance) : std::nullopt, open,
                     QString());
        break;
    case Kind::IdVerdict:
        m_idPage->verdictValue()->setText(outcome.verdict);
        // A verdict without a match shows no photo and closes the dialog without touching the
        // balance.
        m_idPage->showPlaceholder();
        if (open)
            open->close();
        break;
    case Kind::Result: {
        // The result names what was asked (name, ID number, number as sent), whatever the
        // fields hold by now.
        const QStringList asked = order.queryFields;
        if (kind == QueryKinds::phone()) {
            // For phone, asked is name, ID, number and is passed as 0, 1, 2.
            m_phonePage->setResultText(QueryResultText::phone(asked.value(0), asked.value(1),
                                                              asked.value(2), outcome.verdict));
        } else if (kind == QueryKinds::bankCard()) {
            // For bank, the order becomes name, number, ID: positions 0, 2, 1 of asked.
            m_bankPage->setResultText(QueryResultText::bankCard(asked.value(0), asked.value(2),
                                                                asked.value(1), outcome.verdict));
        } else {
            // Enterprise results show the verdict as mapped by EnterpriseFieldMap.
            m_enterprisePage->setResultText(EnterpriseFieldMap::resultText(outcome.verdict));
        }
        // creditBalance is passed unchanged here, and settleCharge skips the update when it is
        // empty.
        settleCharge(askedUnder, outcome.creditBalance, open, order.summary());
        break;
    }
    case Kind::Other:
        // An ID check reply of another form changes nothing; for the other kinds the
        // service's text (a refusal, or a result without its balance) is shown as it is.
        if (kind != QueryKinds::idCard())
            MessageBox::warn(owner, outcome.text + which);
        break;
    }
}
