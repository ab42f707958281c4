#include "membership/PrivilegesView.h"

PrivilegesView::PrivilegesView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("PrivilegesView"));
}
