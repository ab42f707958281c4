/*
 * Records a form's writable inputs and later writes them back. capture walks every descendant
 * widget once and keeps an Input for each editable line edit, checkable button, combo box and
 * date-time edit. restore works over that list in two passes, texts first and then the rest. It
 * skips any control that has since been deleted, because its QPointer turns null, and any control
 * that BusyIndicator holds.
 */
#include "ui/FormDefaults.h"

#include "ui/BusyIndicator.h"
#include "ui/PlaceholderRule.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

void FormDefaults::capture(QWidget* form)
{
    // Clearing first makes a second capture replace the earlier snapshot instead of adding to it.
    m_inputs.clear();
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        Input input;
        input.control = widget;
        // Widgets that match none of the four kinds, read-only edits and non-checkable buttons are
        // not stored, so restore never touches them.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->isReadOnly())
                continue;
            input.text = edit->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->isCheckable())
                continue;
            input.checked = button->isChecked();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            input.index = combo->currentIndex();
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(widget)) {
            input.when = date->dateTime();
        } else {
            continue;
        }
        m_inputs.append(input);
    }
}

void FormDefaults::restore() const
{
    // Texts first: an option chosen again then finds no number to look up.
    for (const Input& input : m_inputs) {
        auto* edit = qobject_cast<QLineEdit*>(input.control.data());
        // Texts that already match are left alone.
        if (!edit || edit->text() == input.text || BusyIndicator::isHeld(edit))
            continue;
        PlaceholderRule* rule = PlaceholderRule::of(edit);
        // A stored text equal to the rule's placeholder goes back through the rule's own restore,
        // not through setText.
        if (rule && input.text == rule->placeholder())
            rule->restore();
        else
            edit->setText(input.text);
    }
    for (const Input& input : m_inputs) {
        QWidget* control = input.control.data();
        if (!control || BusyIndicator::isHeld(control))
            continue;
        // Clicking a checked auto-exclusive button leaves it checked, so only a button that should
        // end up checked, or a non-exclusive one, is clicked. For example, if radio A was the
        // default and the user picked B, clicking A checks A and Qt unchecks B.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // An option is unchecked by checking its default neighbour.
            if (button->isChecked() != input.checked && (input.checked || !button->autoExclusive()))
                button->click();
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // An index of -1, stored when nothing was current at capture, clears the selection.
            combo->setCurrentIndex(input.index);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(control)) {
            date->setDateTime(input.when);
        }
    }
}
