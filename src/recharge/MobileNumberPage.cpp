#include "recharge/MobileNumberPage.h"

#include "protocol/GbkText.h"
#include "recharge/RechargeView.h"
#include "recharge/core/CarrierLookup.h"
#include "recharge/core/RechargeKinds.h"
#include "recharge/core/RechargeState.h"
#include "session/core/AppContext.h"
#include "session/core/Session.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"

#include <QLineEdit>
#include <QPointer>

MobileNumberPage::MobileNumberPage(RechargeView& view, int page, const QString& placeholder,
                                   QWidget* parent)
    : RechargePage(view, page, parent)
{
    addCaption(QStringLiteral("手机号码："), NumberTop);
    m_number = addEdit(QStringLiteral("NumberEdit"), placeholder,
                       QRect(InputLeft, NumberTop, 260, 32), Qt::black);
    m_carrierLine = new KitLabel(QString(), Fonts::yahei(11), Colours::caption(), this);
    m_carrierLine->setObjectName(nameOf(QStringLiteral("CarrierLine")));
    m_carrierLine->setGeometry(InputLeft, NumberTop + 34, 439, 32);
    m_carrierLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Connected after the placeholder rule has put its text in.
    connect(m_number, &QLineEdit::textChanged, this, &MobileNumberPage::numberChanged);
}

QString MobileNumberPage::carrierText() const
{
    return m_carrierLine->text();
}

void MobileNumberPage::numberChanged()
{
    // A price asked for the previous text no longer applies.
    view().dropPriceReplies(page());
    if (GbkText::byteLength(m_number->text()) == 11) {
        lookUpCarrier();
        return;
    }
    m_carrierLine->clear();
    forgetNumber();
}

bool& MobileNumberPage::numberChecked() const
{
    return page() == RechargeKinds::MobilePage ? state().mobileNumberValid
                                               : state().dataNumberValid;
}

bool MobileNumberPage::readyToPrice()
{
    if (numberChecked())
        return true;
    m_number->setFocus();
    return false;
}

void MobileNumberPage::priced()
{
    numberChecked() = true;
}

bool MobileNumberPage::readyToSubmit()
{
    return numberChecked();
}

void MobileNumberPage::rechargeAgain(const QString& number, const QString& faceValue, bool)
{
    // The value first: the carrier lookup of the number prices the page's value.
    view().storeValue(page(), faceValue);
    view().dropPriceReplies(page());
    highlightOnly(tileOf(faceValue));
    const bool same = m_number->text() == number;
    fillIn(m_number, number);
    // The same number again changes no text: the checked number is priced at once.
    if (same && numberChecked())
        view().lookUpPrice(page());
}

void MobileNumberPage::forgetNumber()
{
    numberChecked() = false;
    state().priceKnown(page()) = false;
    if (page() == RechargeKinds::DataPage)
        state().dataCarrier.clear();
    BusyIndicator::setRuleEnabled(submitButton(), false);
}

QCoro::Task<> MobileNumberPage::lookUpCarrier()
{
    QPointer<MobileNumberPage> self(this);
    const QString typed = m_number->text();
    // Until the service has answered, the page holds no checked number.
    m_carrierLine->clear();
    forgetNumber();
    AppContext& context = view().context();
    const CarrierOutcome outcome = co_await CarrierLookup::run(
        *context.client(), context.config.mobileInfoOrigin, CarrierLookup::lookupNumber(typed));
    // The field may have changed meanwhile; the answer then belongs to another text, or to
    // a login that has ended.
    if (!self || outcome.stale || m_number->text() != typed)
        co_return;
    const CarrierInfo& info = outcome.info;
    if (!info.known) {
        m_carrierLine->setText(QStringLiteral("号码有误"));
        forgetNumber();
        co_return;
    }
    m_carrierLine->setText(info.line());
    numberChecked() = true;
    if (page() == RechargeKinds::MobilePage) {
        // Logged out there is nothing to pay with: the button waits for a login and a price.
        BusyIndicator::setRuleEnabled(submitButton(), view().session().loggedIn);
    } else {
        state().priceKnown(page()) = false;
        state().dataCarrier = info.carrier;
    }
    view().lookUpPrice(page());
}
