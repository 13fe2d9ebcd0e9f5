/*
 * Acts as a person at the X display: each RealInput opens its own connection, sends pointer and
 * key events through XTest, and reads window properties and screen pixels. After each event it
 * syncs with the server, then idles, which runs the JUCE message loop on the message thread and
 * sleeps on any other thread. actAsAPerson runs the actions on a worker thread with its own
 * RealInput while the message thread pumps, then clears menus left open. The waits poll in fixed
 * steps and share one time budget.
 */
#include "RealInput.h"
#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <thread>

struct RealInput::Connection
{
    // Null when the display cannot be opened; isAvailable and windowManagerRuns report that.
    Display* display = XOpenDisplay (nullptr);

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

RealInput::RealInput() : connection (std::make_unique<Connection>()) {}

RealInput::~RealInput() = default;

bool RealInput::isAvailable() const
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return connection->display != nullptr
        && XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor) != False;
}

bool RealInput::windowManagerRuns() const
{
    return connection->display != nullptr && rootWindowProperty ("_NET_SUPPORTING_WM_CHECK") != None;
}

RealInput::NativeWindow RealInput::activeWindow() const
{
    return rootWindowProperty ("_NET_ACTIVE_WINDOW");
}

RealInput::NativeWindow RealInput::focusWindow() const
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus (connection->display, &focus, &revertTo);
    // PointerRoot means the focus follows the pointer, so it is reported as 0, the same as no
    // focus.
    return focus == PointerRoot ? None : focus;
}

RealInput::NativeWindow RealInput::windowAt (juce::Point<int> onScreen) const
{
    auto* display = connection->display;
    Window window = DefaultRootWindow (display);

    // Each round translates the point into the current window and takes the child that contains
    // it. The walk stops at the innermost window, when there is no child or the translation fails.
    for (;;)
    {
        Window child = None;
        int x = 0, y = 0;
        if (! XTranslateCoordinates (display, DefaultRootWindow (display), window, onScreen.x, onScreen.y, &x, &y, &child)
            || child == None)
            return window;
        window = child;
    }
}

juce::Rectangle<int> RealInput::boundsOf (NativeWindow window) const
{
    const auto bounds = xwindows::screenBoundsOf (connection->display, window);
    return { bounds.x, bounds.y, bounds.width, bounds.height };
}

void RealInput::askToClose (NativeWindow window)
{
    xwindows::askToClose (connection->display, window);
}

void RealInput::moveTo (juce::Point<int> onScreen)
{
    // Screen -1 means the pointer's current screen.
    XTestFakeMotionEvent (connection->display, -1, onScreen.x, onScreen.y, CurrentTime);
    settle (60);
}

void RealInput::clickButton (unsigned int button)
{
    pressButton (button);
    releaseButton (button);
}

void RealInput::pressButton (unsigned int button)
{
    XTestFakeButtonEvent (connection->display, button, True, CurrentTime);
    settle (60);
}

void RealInput::releaseButton (unsigned int button)
{
    XTestFakeButtonEvent (connection->display, button, False, CurrentTime);
    settle (150);
}

void RealInput::clickAt (juce::Point<int> onScreen, unsigned int button)
{
    moveTo (onScreen);
    clickButton (button);
}

void RealInput::clickAtOnce (juce::Point<int> onScreen, unsigned int button)
{
    // No settle between the three events, so the program receives motion, press and release in one
    // batch; one settle follows them all.
    XTestFakeMotionEvent (connection->display, -1, onScreen.x, onScreen.y, CurrentTime);
    XTestFakeButtonEvent (connection->display, button, True, CurrentTime);
    XTestFakeButtonEvent (connection->display, button, False, CurrentTime);
    settle (210);
}

void RealInput::pressKey (KeySymbol key)   { sendKey (key, true); }
void RealInput::releaseKey (KeySymbol key) { sendKey (key, false); }

void RealInput::tapKey (KeySymbol key)
{
    pressKey (key);
    releaseKey (key);
}

void RealInput::typeText (const char* text)
{
    // Letters and digits have key symbols equal to their character codes, so each character is
    // cast directly.
    for (auto* c = text; *c != 0; ++c)
        tapKey (*c == ' ' ? XK_space : static_cast<KeySymbol> (*c));
}

juce::Colour RealInput::colourAt (juce::Point<int> onScreen) const
{
    auto* display = connection->display;
    auto* image = XGetImage (display, DefaultRootWindow (display), onScreen.x, onScreen.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    const auto pixel = XGetPixel (image, 0, 0);
    XDestroyImage (image);
    // Reads the pixel as 24-bit RGB: 0x336699 gives red 0x33, green 0x66, blue 0x99.
    return juce::Colour ((juce::uint8) (pixel >> 16), (juce::uint8) (pixel >> 8), (juce::uint8) pixel);
}

void RealInput::actAsAPerson (juce::Point<int> emptyDesktop, const std::function<void (RealInput&)>& actions)
{
    // done ends the message thread's pumping; messageThreadIsBack stops the worker's clearing
    // rounds.
    std::atomic<bool> done { false }, messageThreadIsBack { false };
    std::thread person ([&]
    {
        RealInput hands;
        actions (hands);
        done = true;

        // At most 20 rounds of 500 ms, about 10 s. While the message thread is still away, a click
        // on the empty desktop and Escape close a leftover menu.
        for (int attempt = 0; attempt < 20 && ! messageThreadIsBack; ++attempt)
        {
            juce::Thread::sleep (500);
            if (! messageThreadIsBack)
            {
                hands.clickAt (emptyDesktop);
                hands.tapKey (XK_Escape);
            }
        }
    });

    // A dispatched event can enter a modal loop, so this pump returns only once that loop ends;
    // the worker's clearing rounds bring it back.
    while (! done)
        pump (10);

    // Set before join, so the worker ends after its current sleep without clicking again.
    messageThreadIsBack = true;
    person.join();
    pump (100);
}

bool RealInput::waitUntil (const std::function<bool()>& condition, int milliseconds)
{
    // Checks every 10 ms and tests once more at the end, so a condition that becomes true right at
    // the limit still counts.
    for (int waited = 0; waited < milliseconds && ! condition(); waited += 10)
        idle (10);
    return condition();
}

juce::Colour RealInput::waitForChangeAt (juce::Point<int> onScreen, juce::Colour from, int milliseconds) const
{
    auto now = colourAt (onScreen);
    int waited = 0;
    // First phase: polls every 20 ms until the colour differs from `from`. If it never changes,
    // `from` is returned.
    for (; waited < milliseconds && now == from; waited += 20)
    {
        idle (20);
        now = colourAt (onScreen);
    }

    // Then until it stays (a fade has ended).
    for (auto previous = from; waited < milliseconds && now != previous; waited += 200)
    {
        // Second phase: polls every 200 ms until two reads agree, with the time left from the
        // first phase. A fade read as A, B, B stops at B.
        previous = now;
        idle (200);
        now = colourAt (onScreen);
    }
    return now;
}

void RealInput::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void RealInput::sendKey (KeySymbol key, bool down)
{
    XTestFakeKeyEvent (connection->display, XKeysymToKeycode (connection->display, key), down ? True : False, CurrentTime);
    // Looks up the keycode for the symbol on this display's keyboard mapping.
    settle (down ? 40 : 80);
}

// The server has the events; the program's windows get them while the loop runs. On
// another thread (a person acting while the message thread sits in a modal loop of a
// plug-in's), the message thread runs its loop by itself: this one only waits.
void RealInput::settle (int milliseconds)
{
    // Waits until the server has processed every queued event, so the idle that follows lets the
    // windows receive them.
    XSync (connection->display, False);
    idle (milliseconds);
}

void RealInput::idle (int milliseconds)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        pump (milliseconds);
    else
        juce::Thread::sleep (milliseconds);
}

RealInput::NativeWindow RealInput::rootWindowProperty (const char* name) const
{
    auto* display = connection->display;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    NativeWindow value = None;

    // Reads one 32-bit item of type WINDOW. A missing property, another type or another format
    // leaves the result at None.
    if (XGetWindowProperty (display, DefaultRootWindow (display), XInternAtom (display, name, False), 0, 1, False,
                            XA_WINDOW, &type, &format, &items, &bytesAfter, &data) == Success && data != nullptr)
    {
        if (format == 32 && items == 1)
            value = *reinterpret_cast<unsigned long*> (data);
        XFree (data);
    }

    return value;
}
