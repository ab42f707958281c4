#include "funds/TopUpView.h"

#include "funds/CreditTransferView.h"
#include "funds/WithdrawView.h"

TopUpView::TopUpView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("TopUpView"));
}

void TopUpView::selectPage(int page)
{
    if (page < 1 || page > 3)
        return;
    m_page = page;
    // The withdrawal and transfer pages are this view's own, laid over its page area.
    if (auto* withdraw = findChild<WithdrawView*>())
        withdraw->setVisible(page == 3);
    if (auto* transfer = findChild<CreditTransferView*>())
        transfer->setVisible(page == 2);
}
