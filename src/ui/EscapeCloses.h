#pragma once

class QWidget;

// Escape closes a window that has a close button, exactly as the button does (its close
// handling runs). The key works while the window is the active one, whichever of its
// controls has the focus; a message box open above it takes the key first.
class EscapeCloses
{
public:
    static void install(QWidget* window);
};
