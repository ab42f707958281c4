#pragma once

#include <initializer_list>

class QWidget;

// Sets the keyboard order of a form's controls in one line, in the order given (the
// order they read in): Tab moves from each to the next.
class TabChain
{
public:
    static void set(std::initializer_list<QWidget*> controls);
};
