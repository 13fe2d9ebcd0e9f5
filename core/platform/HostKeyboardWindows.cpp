#include "HostKeyboard.h"

namespace lorvaneq
{

// On Windows a click on a child window moves no keyboard focus by itself: the system
// leaves the focus where it was, and the framework's window sets it only when one of its
// components takes the keyboard. Nothing needs keeping from it.

void keepClicksFromTakingTheHostsKeyboard() {}

KeyboardWhileMenuShows::KeyboardWhileMenuShows (juce::Component&) {}

KeyboardWhileMenuShows::~KeyboardWhileMenuShows() = default;

void KeyboardWhileMenuShows::menuHasClosed() {}

} // namespace lorvaneq
