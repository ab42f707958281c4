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
    release();
}

void BusyIndicator::release()
{
    if (m_released)
        return;
    m_released = true;
    for (const QPointer<QWidget>& control : m_controls) {
        if (control)
            control->setEnabled(true);
    }
}
