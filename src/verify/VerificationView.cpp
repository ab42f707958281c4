#include "verify/VerificationView.h"

VerificationView::VerificationView(AppContext& context, MainWindow& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("VerificationView"));
}
