#include "records/RecordsView.h"

RecordsView::RecordsView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RecordsView"));
}
