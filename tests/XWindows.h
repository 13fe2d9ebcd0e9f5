#pragma once

// What tests that watch the X display need of it, in plain Xlib (the standalone checks'
// helpers are programs of the build machine, without the framework): a window's children,
// the program's top-level windows found by their title, wherever a window manager has put
// them, where a window lies on the screen, and a window asked to close as a window manager's close button asks it
// (WM_DELETE_WINDOW).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace xwindows
{
    // A window listed by XQueryTree may be gone by the time it is asked about (programs
    // create and destroy short-lived windows while they start): such a request fails with
    // BadWindow, which must not end the helper. Xlib's default handler exits the process.
    inline int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    // The window's title from _NET_WM_NAME, else WM_NAME, whatever text type it is stored as.
    inline std::string titleOf (Display* display, Window window)
    {
        for (const char* property : { "_NET_WM_NAME", "WM_NAME" })
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            std::string title;

            if (XGetWindowProperty (display, window, XInternAtom (display, property, False), 0, 1024, False,
                                    AnyPropertyType, &type, &format, &count, &remaining, &data) == Success
                && data != nullptr && format == 8)
                title.assign (reinterpret_cast<const char*> (data), count);
            if (data != nullptr)
                XFree (data);

            // Some programs store the terminating zero with the title.
            while (! title.empty() && title.back() == '\0')
                title.pop_back();
            if (! title.empty())
                return title;
        }
        return {};
    }

    inline std::vector<Window> childrenOf (Display* display, Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;

        if (XQueryTree (display, window, &root, &parent, &children, &count) && children != nullptr)
        {
            result.assign (children, children + count);
            XFree (children);
        }
        return result;
    }

    // The shown windows with the title, oldest first: the root's children, and with a
    // window manager the windows inside its frames (one level down).
    inline std::vector<Window> mappedWindowsTitled (Display* display, const std::string& title)
    {
        std::vector<Window> found;

        const auto consider = [&] (Window window)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable
                && titleOf (display, window) == title)
                found.push_back (window);
        };

        for (auto window : childrenOf (display, DefaultRootWindow (display)))
        {
            consider (window);
            for (auto inner : childrenOf (display, window))
                consider (inner);
        }
        return found;
    }

    // A connection to the display (DISPLAY) on which the window manager's atoms exist, or
    // null. A bare X server has no window manager, and so none of its atoms: JUCE only
    // looks them up and is ended by the X error when they are missing. This connection
    // makes them, and must stay open for as long as JUCE's windows may need them (the
    // server forgets atoms when its last client leaves).
    inline Display* openDisplayWithWindowManagerAtoms()
    {
        Display* display = XOpenDisplay (nullptr);
        if (display != nullptr)
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_XEMBED_INFO", "_XEMBED" })
                XInternAtom (display, name, False);
        return display;
    }

    struct ScreenBounds
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Where a window lies on the screen: its top-left corner and its size, all zero when
    // it is gone.
    inline ScreenBounds screenBoundsOf (Display* display, Window window)
    {
        XWindowAttributes attributes;
        ScreenBounds bounds;
        Window child = None;
        if (! XGetWindowAttributes (display, window, &attributes)
            || ! XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &bounds.x, &bounds.y, &child))
            return {};
        bounds.width = attributes.width;
        bounds.height = attributes.height;
        return bounds;
    }

    // Asks the window to close, as a window manager's close button does.
    inline void askToClose (Display* display, Window window)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
    }
}
