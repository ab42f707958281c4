#include "ui/BusyIndicator.h"

BusyIndicator::BusyIndicator(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        if (!control)
            continue;
        m_controls.append(control);
        control->setEnabled(false);
    }
}

BusyIndicator::~BusyIndicator()
{
    for (const QPointer<QWidget>& control : m_controls) {
        if (control)
            control->setEnabled(true);
    }
}
