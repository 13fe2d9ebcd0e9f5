// Waits for a mapped top-level window with the given title on the X display and asks it
// to close, as a window manager's close button does (WM_DELETE_WINDOW).
// Usage: lorvaneq_close_window TITLE TIMEOUT_SECONDS READY_FILE; exits 0 once the request
// is sent, 1 when no such window appeared in time.
//
// On a bare X server there is no window manager to create the atoms WM_PROTOCOLS and
// WM_DELETE_WINDOW, and JUCE offers the protocol only when they exist as it creates its
// window. So this helper creates them first, writes READY_FILE, and keeps its connection
// open (the server forgets atoms when its last client leaves) while the program starts.

#include "XWindows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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

    XSetErrorHandler (xwindows::ignoreXError);

    XInternAtom (display, "WM_PROTOCOLS", False);
    XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSync (display, False);
    if (std::FILE* ready = std::fopen (argv[3], "w"))
        std::fclose (ready);

    const std::string title = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (std::atoi (argv[2]));
    Window window = 0;

    while (window == 0)
    {
        if (const auto shown = xwindows::mappedWindowsTitled (display, title); ! shown.empty())
        {
            window = shown.front();
            break;
        }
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

    xwindows::askToClose (display, window);
    XCloseDisplay (display);
    return 0;
}
