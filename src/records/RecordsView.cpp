#include "records/RecordsView.h"

RecordsView::RecordsView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RecordsView"));
}
