#include "ui/ServiceNotices.h"

#include "protocol/WebAddress.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/SystemMessageBox.h"

void ServiceNotices::showRefusedInput(QWidget* owner)
{
    MessageBox::warn(owner, refusedInputText());
}

void ServiceNotices::showNetworkFailure(QWidget* owner, const QString& title, MessageBox::Icon icon)
{
    MessageBox::show(owner, networkFailureText(), MessageBox::Confirm, title, icon);
}

void ServiceNotices::showSystemNetworkFailure(QWidget* owner, const QString& title)
{
    SystemMessageBox::show(owner, networkFailureText(), title,
                           SystemMessageBox::Ok | SystemMessageBox::IconError);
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
