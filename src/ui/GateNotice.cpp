/*
 * Turns a level gate's refusal into a message box. pass asks FeatureGates whether the level allows
 * the operation, and only when it does not does it call show. show maps the gate's notice kind to
 * a message-box icon and shows the gate's refusal text with one button.
 */
#include "ui/GateNotice.h"

#include "ui/MessageBox.h"

void GateNotice::show(QWidget* owner, FeatureGates::Operation operation)
{
    const FeatureGates::Gate& gate = FeatureGates::gate(operation);
    MessageBox::Icon icon = MessageBox::NoIcon;
    switch (gate.notice) {
    case FeatureGates::Notice::None:
        // A silent gate returns before any box is built.
        return;
    case FeatureGates::Notice::Information:
        icon = MessageBox::InformationIcon;
        break;
    case FeatureGates::Notice::Warning:
        icon = MessageBox::WarningIcon;
        break;
    case FeatureGates::Notice::User:
        icon = MessageBox::UserIcon;
        break;
    }
    MessageBox::show(owner, gate.refusal, MessageBox::Confirm, QString(), icon);
}

bool GateNotice::pass(QWidget* owner, FeatureGates::Operation operation, const QString& level)
{
    if (FeatureGates::allows(operation, level))
        return true;
    show(owner, operation);
    return false;
}
