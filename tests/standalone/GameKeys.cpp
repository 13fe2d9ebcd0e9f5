// Uses the standalone program as a person would, on a display with a window manager,
// through the X server's test extension: waits for the program's window titled TITLE,
// then, by the check that LORVANEQ_STANDALONE_KEYS names:
// - "game" (the default): opens the About screen and from its corner the game window,
//   presses Up and Escape (held, then let go) without a click into the game and again
//   after one, and expects the game window to stay open throughout; then closes it the
//   way a window manager does (WM_DELETE_WINDOW);
// - "notice": exports the program through the main menu and the file chooser (a name
//   typed and saved), and expects the notice that follows to take its keys: Return closes
//   it, right away or seconds later, and after Tab too, and never presses the window's
//   own keys behind it (its Options and Settings keys open the audio settings).
// Then closes the program's window the way a window manager does.
// Usage: lorvaneq_game_keys TITLE TIMEOUT_SECONDS READY_FILE; exits 0 when all went so,
// 1 with the reason otherwise. It takes the place of lorvaneq_close_window in the checks.
//
// The program's editor (800 x 430) fills its window's bottom, inside a border as wide at
// the bottom as at the sides.

#include "XWindows.h"

#include <X11/Xutil.h>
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

        // The pointer moved, and the button pressed and let go, in the same instant.
        void clickAtOnce (Point onScreen)
        {
            XTestFakeMotionEvent (display, -1, onScreen.x, onScreen.y, CurrentTime);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
            settle (300);
        }

        void tapKey (KeySym key) { holdKey (key, 40); }

        // Lower-case letters, digits and blanks, one key each.
        void typeText (const char* text)
        {
            for (auto* c = text; *c != 0; ++c)
                tapKey (*c == ' ' ? XK_space : static_cast<KeySym> (*c));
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

    unsigned long colourAt (Display* display, Point onScreen)
    {
        XImage* image = XGetImage (display, DefaultRootWindow (display), onScreen.x, onScreen.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        const auto pixel = XGetPixel (image, 0, 0);
        XDestroyImage (image);
        return pixel;
    }

    // How many shown windows the window manager leaves alone (menus, tool tips).
    size_t shownMenuWindows (Display* display)
    {
        size_t count = 0;
        for (auto window : xwindows::childrenOf (display, DefaultRootWindow (display)))
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (display, window, &attributes) && attributes.override_redirect
                && attributes.map_state == IsViewable)
                ++count;
        }
        return count;
    }

    // Waits until the point shows another colour than `from` (or, with `back`, the colour
    // `from` again), for at most the given time; returns whether it did.
    bool waitForColourAt (Display* display, Point onScreen, unsigned long from, bool back, int seconds)
    {
        for (int waited = 0; waited < seconds * 50; ++waited)
        {
            if ((colourAt (display, onScreen) == from) == back)
                return true;
            wait (20);
        }
        return false;
    }

    // The game window stays open while Up and Escape are pressed, and closes when asked
    // to. Returns why not, or nullptr.
    const char* gameKeepsItsWindow (Display* display, const std::string& title, Window program, Point editor)
    {
        Person person (display);
        const Point inTheAboutScreen { editor.x + 400, editor.y + 200 };
        const auto withoutAbout = colourAt (display, inTheAboutScreen);
        person.clickAt ({ editor.x + 100, editor.y + 25 });    // the product badge: the About screen
        if (! waitForColourAt (display, inTheAboutScreen, withoutAbout, false, 20))
            return "the product badge opened no About screen";
        wait (300);   // its fade
        person.clickAt ({ editor.x + 790, editor.y + 420 });   // its corner: the game
        if (! waitForWindowCount (display, title, 2, 20))
            return "the About screen's corner opened no game window";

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
                const auto gameAt = xwindows::screenBoundsOf (display, game);
                person.clickAt ({ gameAt.x + 320, gameAt.y + 260 });
            }

            person.holdKey (XK_Up, 50);
            person.holdKey (XK_Escape, 300);
            wait (1000);
            if (! isShown (display, game))
                return clickFirst ? "Escape closed the game window after a click into the game"
                                  : "Escape closed the game window";
        }

        xwindows::askToClose (display, game);
        if (! waitForWindowCount (display, title, 1, 20))
            return "the game window did not close when asked to";
        return nullptr;
    }

    // After Export Program and its file chooser, the notice that the program was exported
    // takes Return. Returns why not, or nullptr.
    const char* theNoticeAfterTheFileChooserTakesItsKeys (Display* display, Point editor)
    {
        Person person (display);
        const Point fileKey { editor.x + 561 + 30, editor.y + 25 + 10 };
        // Inside the editor's message box (600 x 210, centred), clear of its texts and key.
        const Point insideTheNotice { editor.x + 115, editor.y + 125 };
        const char* const chooserTitle = "Export Program File...";
        const char* const settingsTitle = "Audio/MIDI Settings";

        struct Case
        {
            bool menuClickedAtOnce;
            bool tabFirst;
            int msBeforeReturn;
        };
        const Case cases[] { { false, false, 0 }, { true, false, 2000 }, { false, true, 0 } };

        int round = 0;
        for (const auto& c : cases)
        {
            const auto withoutNotice = colourAt (display, insideTheNotice);

            // The menu opens in a window of its own that the window manager leaves alone;
            // its second item exports the program.
            const auto menusBefore = shownMenuWindows (display);
            if (c.menuClickedAtOnce)
                person.clickAtOnce (fileKey);
            else
                person.clickAt (fileKey);
            for (int waited = 0; waited < 1000 && shownMenuWindows (display) == menusBefore; ++waited)
                wait (20);
            if (shownMenuWindows (display) == menusBefore)
                return "the file key opened no menu";
            wait (300);
            person.tapKey (XK_Down);
            person.tapKey (XK_Down);
            person.tapKey (XK_Return);

            // The chooser proposes a file named after the program: a name typed over it (a
            // click into the name's box selects it all), and Return saves.
            if (! waitForWindowCount (display, chooserTitle, 1, 20))
                return "Export Program opened no file chooser";
            const auto chooser = xwindows::mappedWindowsTitled (display, chooserTitle).front();
            const auto chooserAt = xwindows::screenBoundsOf (display, chooser);
            wait (500);
            person.clickAt ({ chooserAt.x + chooserAt.width / 2, chooserAt.y + chooserAt.height - 62 });
            const std::string name = "exported " + std::to_string (++round);
            person.typeText (name.c_str());
            person.tapKey (XK_Return);

            if (! waitForColourAt (display, insideTheNotice, withoutNotice, false, 20))
                return "no notice followed the file chooser";
            wait (400);   // its fade
            wait (c.msBeforeReturn);
            if (c.tabFirst)
                person.tapKey (XK_Tab);
            person.tapKey (XK_Return);

            const bool closed = waitForColourAt (display, insideTheNotice, withoutNotice, true, 10);
            wait (500);
            if (! xwindows::mappedWindowsTitled (display, settingsTitle).empty())
                return c.tabFirst ? "Tab and Return opened the audio settings behind the notice"
                                  : "Return opened the audio settings behind the notice";
            if (! closed)
                return c.tabFirst ? "Return after Tab did not close the notice"
                                  : c.msBeforeReturn > 0 ? "Return seconds later did not close the notice"
                                                         : "Return did not close the notice";
        }
        return nullptr;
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

    const auto window = xwindows::screenBoundsOf (display, program);
    const int border = (window.width - 800) / 2;
    const Point editor { window.x + border, window.y + window.height - 430 - border };

    const char* const check = std::getenv ("LORVANEQ_STANDALONE_KEYS");
    const bool notice = check != nullptr && std::string (check) == "notice";
    if (const char* failure = notice ? theNoticeAfterTheFileChooserTakesItsKeys (display, editor)
                                     : gameKeepsItsWindow (display, title, program, editor))
        return fail (display, failure);

    xwindows::askToClose (display, program);
    XCloseDisplay (display);
    return 0;
}
