#include "verify/VerificationView.h"

VerificationView::VerificationView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("VerificationView"));
}
