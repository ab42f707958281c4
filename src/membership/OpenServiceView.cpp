/*
 * An empty ViewBase page that only sets its object name.
 */
#include "membership/OpenServiceView.h"

OpenServiceView::OpenServiceView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("OpenServiceView"));
}
