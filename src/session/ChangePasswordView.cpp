#include "session/ChangePasswordView.h"

ChangePasswordView::ChangePasswordView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("ChangePasswordView"));
}
