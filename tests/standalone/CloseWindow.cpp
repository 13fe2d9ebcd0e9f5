// Waits for a mapped top-level window with the given title on the X display and asks it
// to close, as a window manager's close button does (WM_DELETE_WINDOW).
// Usage: lorvaneq_close_window TITLE TIMEOUT_SECONDS READY_FILE; exits 0 once the request
// is sent, 1 when no such window appeared in time.
//
// On a bare X server there is no window manager to create the atoms WM_PROTOCOLS and
// WM_DELETE_WINDOW, and JUCE offers the protocol only when they exist as it creates its
// window. So this helper creates them first, writes READY_FILE, and keeps its connection
// open (the server forgets atoms when its last client leaves) while the program starts.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
    // A window listed by XQueryTree may be gone by the time it is asked about (programs
    // create and destroy short-lived windows while they start): such a request fails with
    // BadWindow, which must not end this helper. Xlib's default handler exits the process.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    // The window's title from _NET_WM_NAME, else WM_NAME, whatever text type it is stored as.
    std::string titleOf (Display* display, Window window)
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

    Window findMappedWindow (Display* display, const std::string& title)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count))
        {
            for (unsigned int i = 0; i < count && found == 0; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes (display, children[i], &attributes)
                    && attributes.map_state == IsViewable
                    && titleOf (display, children[i]) == title)
                    found = children[i];
            }
            if (children != nullptr)
                XFree (children);
        }
        return found;
    }
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s TITLE TIMEOUT_SECONDS READY_FILE\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the X display\n");
        return 1;
    }

    XSetErrorHandler (ignoreXError);

    const Atom protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSync (display, False);
    if (std::FILE* ready = std::fopen (argv[3], "w"))
        std::fclose (ready);

    const std::string title = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (std::atoi (argv[2]));
    Window window = 0;

    while ((window = findMappedWindow (display, title)) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            std::fprintf (stderr, "no window titled \"%s\" appeared\n", title.c_str());
            XCloseDisplay (display);
            return 1;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    // Let the program finish showing its window before it is asked to close.
    std::this_thread::sleep_for (std::chrono::seconds (1));

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
    return 0;
}
