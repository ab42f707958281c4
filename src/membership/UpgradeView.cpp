/*
 * An empty ViewBase page that only sets its object name.
 */
#include "membership/UpgradeView.h"

UpgradeView::UpgradeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("UpgradeView"));
}
