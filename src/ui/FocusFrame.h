#pragma once

class QKeyEvent;
class QPainter;
class QRectF;
class QWidget;

// The keyboard focus of the custom-drawn controls: a dashed frame in the highlight colour,
// shown only while the focus came from the keyboard (never after a mouse click), and the keys
// that choose the control that has it.
class FocusFrame
{
public:
    // Whether a frame belongs on widget now.
    static bool shown(const QWidget* widget);
    // Draws the frame just inside rect.
    static void draw(QPainter& painter, const QRectF& rect);
    // Whether the key chooses the focused control, as on a push button: Return, Enter or
    // Space, without Ctrl or Alt.
    static bool choosesControl(const QKeyEvent* event);
};
