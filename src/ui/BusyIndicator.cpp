#include "ui/BusyIndicator.h"

#include <QLineEdit>
#include <QVariant>

namespace {

// Kept on the control itself, so every holder and every rule sees the same state.
constexpr char HoldsProperty[] = "_vardelo_busyHolds";
constexpr char EnabledRuleProperty[] = "_vardelo_ruleEnabled";
constexpr char ReadOnlyProperty[] = "_vardelo_readOnlyBefore";

int holds(const QWidget* control)
{
    return control->property(HoldsProperty).toInt();
}

bool ruleAnswer(const QWidget* control)
{
    return control->property(EnabledRuleProperty).toBool();
}

} // namespace

BusyIndicator::BusyIndicator(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        hold(control);
}

BusyIndicator::BusyIndicator(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        hold(control);
}

void BusyIndicator::hold(QWidget* control)
{
    if (!control || m_controls.contains(control))
        return;
    const bool first = holds(control) == 0;
    control->setProperty(HoldsProperty, holds(control) + 1);
    m_controls.append(control);
    // A text field is frozen read-only: it keeps its look and the focus, so a handler
    // can still clear it and put the cursor back in it.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (first)
            edit->setProperty(ReadOnlyProperty, edit->isReadOnly());
        edit->setReadOnly(true);
        return;
    }
    // The first holder keeps the control's own state as the rule's answer so far.
    if (first)
        control->setProperty(EnabledRuleProperty, !control->testAttribute(Qt::WA_ForceDisabled));
    control->setEnabled(false);
}

BusyIndicator::~BusyIndicator()
{
    for (const QPointer<QWidget>& control : m_controls) {
        if (!control)
            continue;
        const int left = holds(control) - 1;
        control->setProperty(HoldsProperty, left);
        if (left > 0)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(control.data()))
            edit->setReadOnly(edit->property(ReadOnlyProperty).toBool());
        else
            control->setEnabled(ruleAnswer(control));
    }
}

void BusyIndicator::setRuleEnabled(QWidget* control, bool enabled)
{
    if (!control)
        return;
    control->setProperty(EnabledRuleProperty, enabled);
    // A held text field is read-only, not disabled: its rule applies at once.
    if (holds(control) == 0 || qobject_cast<QLineEdit*>(control))
        control->setEnabled(enabled);
}

bool BusyIndicator::isHeld(const QWidget* control)
{
    return control && holds(control) > 0;
}

void BusyIndicator::setRuleEnabled(QAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}
