#include "funds/TopUpView.h"

#include "funds/CreditTransferView.h"
#include "funds/WithdrawView.h"
#include "shell/MainWindow.h"

TopUpView::TopUpView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("TopUpView"));
}

void TopUpView::SelectPage(int page)
{
    if (page < 1 || page > 3)
        return;
    m_page = page;
    QWidget* withdraw = shell().withdrawView();
    QWidget* transfer = shell().creditTransferView();
    withdraw->setVisible(page == 3);
    transfer->setVisible(page == 2);
}
