// The framework's X windows take the input focus on every button press, before the press
// reaches a component: keys that the editor does not use would no longer reach the host.
// The requests here go over the framework's own X connection, so they come after its own
// focus requests, through its X symbols.
//
// This file sees the framework's X11 declarations, which its precompiled header leaves
// out: it is compiled without that header (targets/CMakeLists.txt).

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "KeyboardFocusWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "NotedXErrorsLinux.h"

#include <algorithm>
#include <vector>

namespace lorvaneq
{

namespace
{
    ::Display* frameworkDisplay()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }

    ::Window toXWindow (void* nativeHandle)
    {
        return static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (nativeHandle));
    }

    // The window that has the input focus, or None when none has it or it follows the
    // pointer.
    ::Window focusWindow (::Display* display)
    {
        ::Window focus = None;
        int revertTo = 0;
        juce::X11Symbols::getInstance()->xGetInputFocus (display, &focus, &revertTo);
        return focus == PointerRoot ? None : focus;
    }

    // The windows from `window` up to the top-level one (the root's child that holds it:
    // the window manager's frame when one runs), or nothing when the window is gone.
    std::vector<::Window> windowAndAncestors (::Display* display, ::Window window)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        std::vector<::Window> chain;

        for (auto current = window; current != None;)
        {
            ::Window root = None, parent = None, *children = nullptr;
            unsigned int childCount = 0;

            if (x11->xQueryTree (display, current, &root, &parent, &children, &childCount) == 0)
                return {};
            if (children != nullptr)
                x11->xFree (children);
            if (current == root)
                return {};

            chain.push_back (current);
            current = parent == root ? None : parent;
        }

        return chain;
    }

    bool contains (const std::vector<::Window>& chain, ::Window window)
    {
        return std::find (chain.begin(), chain.end(), window) != chain.end();
    }

    // Whether `window` is another window in the same top-level window as `own`, not
    // inside it. Errors (either window gone) are the caller's to note.
    bool liesBeside (::Display* display, ::Window window, ::Window own)
    {
        const auto windowChain = windowAndAncestors (display, window);
        const auto ownChain = windowAndAncestors (display, own);

        return ! windowChain.empty() && ! ownChain.empty() && windowChain.back() == ownChain.back()
               && ! contains (windowChain, own);
    }
}

void KeyboardFocusWindow::noteHolderBeside (void* ownWindow)
{
    auto* display = frameworkDisplay();
    const auto own = toXWindow (ownWindow);

    if (display == nullptr || own == None)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto focus = focusWindow (display);

    // The pointer's every move asks here; the windows' places are looked up only when the
    // focus has moved since.
    if (focus == lastFocusSeen && own == lastOwnWindowSeen)
        return;

    lastFocusSeen = focus;
    lastOwnWindowSeen = own;

    // The focus inside the editor's window, or in another program's window, leaves the
    // last host's window noted as it was.
    if (focus == None)
        return;

    const NotedXErrors errors (display);
    if (liesBeside (display, focus, own) && ! errors.any())
        holder = focus;
}

void KeyboardFocusWindow::giveBackAfterClick (void* ownWindow)
{
    auto* display = frameworkDisplay();
    const auto own = toXWindow (ownWindow);

    if (display == nullptr || own == None || holder == None)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto focus = focusWindow (display);

    if (focus == None)
        return;

    // Only the focus that the click gave the editor's window goes back (not the one a menu
    // or another window of the plug-in has meanwhile), and only to a window of the same
    // top-level window (never to another program's, which the host may have given up).
    const NotedXErrors errors (display);
    const auto focusIsOwn = contains (windowAndAncestors (display, focus), own);
    const auto holderLiesBeside = liesBeside (display, holder, own);

    if (errors.any() || ! focusIsOwn || ! holderLiesBeside)
        return;

    x11->xSetInputFocus (display, holder, RevertToParent, CurrentTime);
}

} // namespace lorvaneq
