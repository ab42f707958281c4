#include "session/RegisterView.h"

RegisterView::RegisterView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RegisterView"));
}
