#include "session/RegisterView.h"

RegisterView::RegisterView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RegisterView"));
}
