#include "ui/ServiceNotices.h"

#include "ui/MessageBox.h"

void ServiceNotices::showRefusedInput(QWidget* owner)
{
    MessageBox::warn(owner, refusedInputText());
}
