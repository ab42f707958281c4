#include "funds/CreditTransferView.h"

CreditTransferView::CreditTransferView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("CreditTransferView"));
}
