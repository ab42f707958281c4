#include "membership/OpenServiceView.h"

OpenServiceView::OpenServiceView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("OpenServiceView"));
}
