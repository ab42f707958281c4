#include "funds/WithdrawView.h"

WithdrawView::WithdrawView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("WithdrawView"));
}
