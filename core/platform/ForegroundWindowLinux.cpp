#include "ForegroundWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

bool isForegroundWindowOfThisProcess()
{
    // The framework's own answer for the X11 desktop.
    return juce::Process::isForegroundProcess();
}
