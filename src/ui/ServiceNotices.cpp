#include "ui/ServiceNotices.h"

#include "ui/MessageBox.h"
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
