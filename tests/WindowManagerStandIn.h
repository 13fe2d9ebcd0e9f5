#pragma once

// Plays the window manager on a bare X display (Xvfb has none): names the active window on
// the root window (_NET_ACTIVE_WINDOW), and makes windows that stand for other programs'
// windows, carrying a process id (_NET_WM_PID). Its windows and the root's property go
// with it. Works over the caller's own X connection.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

class WindowManagerStandIn
{
public:
    explicit WindowManagerStandIn (Display* connection)
        : display (connection),
          root (DefaultRootWindow (connection)),
          activeWindowAtom (XInternAtom (connection, "_NET_ACTIVE_WINDOW", False)),
          pidAtom (XInternAtom (connection, "_NET_WM_PID", False))
    {
    }

    ~WindowManagerStandIn()
    {
        removeActiveWindow();
        for (auto window : windows)
            XDestroyWindow (display, window);
        XSync (display, False);
    }

    // A small unmapped window carrying the given process id (none when negative).
    Window makeWindow (long processId)
    {
        const auto window = XCreateSimpleWindow (display, root, 0, 0, 10, 10, 0, 0, 0);
        if (processId >= 0)
            XChangeProperty (display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (&processId), 1);
        windows.push_back (window);
        XSync (display, False);
        return window;
    }

    // Destroys one of its windows at once, as a program that closes it.
    void destroyWindow (Window window)
    {
        XDestroyWindow (display, window);
        XSync (display, False);
        windows.erase (std::remove (windows.begin(), windows.end(), window), windows.end());
    }

    // Names the window in front; None writes 0, as a window manager with none active does.
    void setActiveWindow (Window window)
    {
        const long value = static_cast<long> (window);
        XChangeProperty (display, root, activeWindowAtom, XA_WINDOW, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (&value), 1);
        XSync (display, False);
    }

    // Takes the property away, as when no window manager runs.
    void removeActiveWindow()
    {
        XDeleteProperty (display, root, activeWindowAtom);
        XSync (display, False);
    }

private:
    Display* const display;
    const Window root;
    const Atom activeWindowAtom, pidAtom;
    std::vector<Window> windows;
};
