/*
 * Turns the outcomes that every service exchange can share into message boxes. settleShared sorts
 * an outcome and sends a refused frame to showRefusedInput and an empty reply to
 * showNetworkFailure, where the FailureBox picks the kit's box or the platform's. openWebAddress
 * checks an address before handing it to PlatformActions.
 */
#include "ui/ServiceNotices.h"

#include "protocol/RequestFrame.h"
#include "protocol/WebAddress.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/SystemMessageBox.h"

QString ServiceNotices::refusedInputText()
{
    // The separator notice is built from an obstacle of the separator kind, so its wording is the
    // one RequestFrame gives for that obstacle.
    RequestFrame::Obstacle separator;
    separator.kind = RequestFrame::Obstacle::Kind::Separator;
    return separator.message();
}

void ServiceNotices::showRefusedInput(QWidget* owner, const QString& why)
{
    MessageBox::warn(owner, why.isEmpty() ? refusedInputText() : why);
}

void ServiceNotices::showNetworkFailure(QWidget* owner, const FailureBox& box)
{
    if (box.platform)
        SystemMessageBox::show(owner, networkFailureText(), box.title,
                               SystemMessageBox::Ok | SystemMessageBox::IconError);
    else
        MessageBox::show(owner, networkFailureText(), MessageBox::Confirm, box.title, box.icon);
}

bool ServiceNotices::openWebAddress(QWidget* owner, const QString& address)
{
    if (!WebAddress::isWebAddress(address)) {
        SystemMessageBox::show(owner, unusableAddressText(), QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconError);
        return false;
    }
    PlatformActions::instance().openAddress(address);
    return true;
}

bool ServiceNotices::settleShared(QWidget* owner, const ServiceOutcome& outcome,
                                  const FailureBox& failureBox)
{
    // Staleness is checked before the kind, so a reply under another login counts as settled with
    // no box, whatever else it holds.
    if (outcome.stale)
        return true;
    switch (outcome.shared) {
    case ServiceOutcome::Shared::None:
        return false;
    case ServiceOutcome::Shared::Refused:
        showRefusedInput(owner, outcome.text);
        return true;
    case ServiceOutcome::Shared::NetworkFailure:
        showNetworkFailure(owner, failureBox);
        return true;
    }
    return false;
}
