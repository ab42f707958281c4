/*
 * An empty ViewBase page that only sets its object name.
 */
#include "membership/PrivilegesView.h"

PrivilegesView::PrivilegesView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("PrivilegesView"));
}
