#include "funds/CreditTransferView.h"

CreditTransferView::CreditTransferView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("CreditTransferView"));
}
