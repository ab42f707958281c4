#include "verify/ToolCatalogView.h"

ToolCatalogView::ToolCatalogView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("ToolCatalogView"));
}
