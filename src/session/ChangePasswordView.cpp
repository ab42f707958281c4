/*
 * Creates the named, still empty change-password view within the view tree.
 */
#include "session/ChangePasswordView.h"

ChangePasswordView::ChangePasswordView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("ChangePasswordView"));
}
