#include "membership/UpgradeView.h"

UpgradeView::UpgradeView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("UpgradeView"));
}
