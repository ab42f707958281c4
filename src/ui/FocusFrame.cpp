/*
 * Helpers for the keyboard focus frame: when a widget shows it, how it is drawn, and which keys
 * choose the focused control.
 */
#include "ui/FocusFrame.h"

#include "ui/Colours.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

bool FocusFrame::shown(const QWidget* widget)
{
    // The frame needs both the focus and the window's keyboard-focus-change attribute, which Qt
    // sets when the focus moves by Tab.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void FocusFrame::draw(QPainter& painter, const QRectF& rect)
{
    QPainterPath frame;
    // The rectangle is inset by 1.5 so the 2-pixel antialiased pen stays inside rect.
    frame.addRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Colours::highlight(), 2, Qt::DashLine));
    painter.drawPath(frame);
    painter.restore();
}

bool FocusFrame::choosesControl(const QKeyEvent* event)
{
    const int key = event->key();
    const bool choosing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Return, Enter or Space choose the control; with Ctrl or Alt held they do not, while Shift is
    // allowed.
    return choosing && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
