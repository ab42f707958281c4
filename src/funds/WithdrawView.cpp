#include "funds/WithdrawView.h"

WithdrawView::WithdrawView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("WithdrawView"));
}
