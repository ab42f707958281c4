#include "ui/ServiceNotices.h"

#include "ui/MessageBox.h"

void ServiceNotices::showRefusedInput(QWidget* owner)
{
    MessageBox::warn(owner, refusedInputText());
}

void ServiceNotices::showNetworkFailure(QWidget* owner, const QString& title, MessageBox::Icon icon)
{
    MessageBox::show(owner, networkFailureText(), MessageBox::Confirm, title, icon);
}
