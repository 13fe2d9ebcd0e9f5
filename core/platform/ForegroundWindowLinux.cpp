// The window in front is the one the window manager names active on the root window
// (_NET_ACTIVE_WINDOW); it is this process's when its _NET_WM_PID is this process's id.
// Asked over the framework's own X connection, through its X symbols.
//
// This file sees the framework's X11 declarations, which its precompiled header leaves
// out: it is compiled without that header (targets/CMakeLists.txt).

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ForegroundWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "NotedXErrorsLinux.h"

#include <unistd.h>

namespace lorvaneq
{

namespace
{
    // The first 32-bit item of a window property of the given type, or 0 when the window
    // has no such property.
    unsigned long firstItemOf (::Display* display, ::Window window, Atom property, Atom type)
    {
        const juce::XWindowSystemUtilities::GetXProperty value (display, window, property, 0, 1, false, type);

        if (! value.success || value.actualType != type || value.actualFormat != 32 || value.numItems < 1)
            return 0;

        // Xlib hands 32-bit items over as longs.
        return static_cast<unsigned long> (*reinterpret_cast<const long*> (value.data));
    }
}

bool isThisProcessInFront()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    // No display, no window in front.
    if (display == nullptr)
        return true;

    auto* x11 = juce::X11Symbols::getInstance();
    const auto& atoms = windowSystem->getAtoms();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    // Without a window manager, or with none active, there is no window in front.
    const auto active = static_cast<::Window> (firstItemOf (display, x11->xDefaultRootWindow (display),
                                                            atoms.activeWin, XA_WINDOW));
    if (active == None)
        return true;

    // The active window may vanish before its process id is read.
    const NotedXErrors errors (display);
    const auto owner = firstItemOf (display, active, atoms.pid, XA_CARDINAL);

    return ! errors.any() && owner == static_cast<unsigned long> (getpid());
}

} // namespace lorvaneq
