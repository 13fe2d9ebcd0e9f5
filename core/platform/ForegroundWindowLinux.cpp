#include "ForegroundWindow.h"

#include <juce_core/juce_core.h>

bool isThisProcessInFront()
{
    // The framework follows the keyboard focus of its own X11 windows: true while one of
    // them has it. The framework's own tool tips and menus use the same test here.
    return juce::Process::isForegroundProcess();
}
