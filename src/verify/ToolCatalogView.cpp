#include "verify/ToolCatalogView.h"

ToolCatalogView::ToolCatalogView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("ToolCatalogView"));
}
