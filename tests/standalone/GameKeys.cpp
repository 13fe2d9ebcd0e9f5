// Plays the hidden game in the standalone program as a person would, on a display with a
// window manager, through the X server's test extension: waits for the program's window
// titled TITLE, opens the About screen and from its corner the game window, presses Up
// and Escape (held, then let go) without a click into the game and again after one, and
// expects the game window to stay open throughout. Then closes the game window and the
// program's window the way a window manager does (WM_DELETE_WINDOW).
// Usage: lorvaneq_game_keys TITLE TIMEOUT_SECONDS READY_FILE; exits 0 when all went so,
// 1 with the reason otherwise. It takes the place of lorvaneq_close_window in the checks.
//
// The program's editor (800 x 430) fills its window's bottom, inside a border as wide at
// the bottom as at the sides.

#include "XWindows.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
    void wait (int milliseconds)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
    }

    struct Point
    {
        int x, y;
    };

    class Person
    {
    public:
        explicit Person (Display* d) : display (d) {}

        void clickAt (Point onScreen, unsigned int button = 1)
        {
            XTestFakeMotionEvent (display, -1, onScreen.x, onScreen.y, CurrentTime);
            settle (100);
            XTestFakeButtonEvent (display, button, True, CurrentTime);
            settle (60);
            XTestFakeButtonEvent (display, button, False, CurrentTime);
            settle (300);
        }

        void holdKey (KeySym key, int milliseconds)
        {
            const auto code = XKeysymToKeycode (display, key);
            XTestFakeKeyEvent (display, code, True, CurrentTime);
            settle (milliseconds);
            XTestFakeKeyEvent (display, code, False, CurrentTime);
            settle (100);
        }

    private:
        void settle (int milliseconds)
        {
            XSync (display, False);
            wait (milliseconds);
        }

        Display* display;
    };

    Point topLeftOnScreen (Display* display, Window window)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y };
    }

    bool isShown (Display* display, Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable;
    }

    // Waits until the number of shown windows with the title is the given one.
    bool waitForWindowCount (Display* display, const std::string& title, size_t count, int seconds)
    {
        for (int waited = 0; waited < seconds * 10; ++waited)
        {
            if (xwindows::mappedWindowsTitled (display, title).size() == count)
                return true;
            wait (100);
        }
        return false;
    }

    int fail (Display* display, const char* reason)
    {
        std::fprintf (stderr, "%s\n", reason);
        XCloseDisplay (display);
        return 1;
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
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display == nullptr || ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        std::fprintf (stderr, "cannot open the X display, or it has no test extension\n");
        return 1;
    }

    XSetErrorHandler (xwindows::ignoreXError);
    if (std::FILE* ready = std::fopen (argv[3], "w"))
        std::fclose (ready);

    const std::string title = argv[1];
    if (! waitForWindowCount (display, title, 1, std::atoi (argv[2])))
        return fail (display, "the program's window did not appear");

    const Window program = xwindows::mappedWindowsTitled (display, title).front();
    // Let the program finish showing its window.
    wait (2000);

    XWindowAttributes attributes;
    XGetWindowAttributes (display, program, &attributes);
    const auto window = topLeftOnScreen (display, program);
    const int border = (attributes.width - 800) / 2;
    const Point editor { window.x + border, window.y + attributes.height - 430 - border };

    Person person (display);
    person.clickAt ({ editor.x + 100, editor.y + 25 });    // the product badge: the About screen
    wait (1200);
    person.clickAt ({ editor.x + 790, editor.y + 420 });   // its corner: the game
    if (! waitForWindowCount (display, title, 2, 10))
        return fail (display, "the About screen's corner opened no game window");

    Window game = 0;
    for (auto shown : xwindows::mappedWindowsTitled (display, title))
        if (shown != program)
            game = shown;
    wait (1500);

    // Straight from the opening, then after a click into the game.
    for (const bool clickFirst : { false, true })
    {
        if (clickFirst)
        {
            const auto gameTopLeft = topLeftOnScreen (display, game);
            person.clickAt ({ gameTopLeft.x + 320, gameTopLeft.y + 260 });
        }

        person.holdKey (XK_Up, 50);
        person.holdKey (XK_Escape, 300);
        wait (1000);
        if (! isShown (display, game))
            return fail (display, clickFirst ? "Escape closed the game window after a click into the game"
                                             : "Escape closed the game window");
    }

    xwindows::askToClose (display, game);
    if (! waitForWindowCount (display, title, 1, 10))
        return fail (display, "the game window did not close when asked to");

    xwindows::askToClose (display, program);
    XCloseDisplay (display);
    return 0;
}
