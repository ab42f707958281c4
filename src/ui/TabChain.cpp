/*
 * Pairs each control with the next through QWidget::setTabOrder; fewer than two controls change
 * nothing.
 */
#include "ui/TabChain.h"

#include <QWidget>

void TabChain::set(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
