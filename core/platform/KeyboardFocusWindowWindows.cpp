#include "KeyboardFocusWindow.h"

namespace lorvaneq
{

// On Windows a click on a child window moves no keyboard focus by itself: the system
// leaves the focus where it was, and the framework's window sets it only when one of its
// components takes the keyboard, which the editor's parts that take none never do. The
// keys keep going where they went before such a click, with nothing to hand back.

void KeyboardFocusWindow::noteHolderBeside (void*) {}

void KeyboardFocusWindow::giveBackAfterClick (void*) {}

} // namespace lorvaneq
