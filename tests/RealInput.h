#pragma once

// A person at the X display: the pointer moved and its buttons clicked, keys pressed and
// released, through the server's test extension (XTest). The server turns them into the
// events real devices give: they go to the window under the pointer or to the window
// with the keyboard focus, through the window manager when one runs. Works over a
// connection of its own, and runs the JUCE message loop after each step so the program's
// windows take the events in. On another thread it waits instead, while the message
// thread runs its loop (or sits in a modal loop of the program's).
//
// Keys are X key symbols (<X11/keysym.h>: XK_Up, XK_Escape, ...). The X headers stay in
// RealInput.cpp: their macros clash with the framework's names.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class RealInput
{
public:
    using NativeWindow = unsigned long;   // an X window id; 0 is none
    using KeySymbol = unsigned long;

    RealInput();
    ~RealInput();

    RealInput (const RealInput&) = delete;
    RealInput& operator= (const RealInput&) = delete;

    // Whether the display is open and has the test extension.
    bool isAvailable() const;

    // Whether a window manager that follows the desktop conventions manages the display.
    bool windowManagerRuns() const;

    // The X window of a component's top-level window, or 0 when it is on no desktop.
    static NativeWindow windowOf (juce::Component& component)
    {
        auto* peer = component.getPeer();
        return peer == nullptr ? 0 : static_cast<NativeWindow> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    }

    // The window that the window manager names as active, or 0.
    NativeWindow activeWindow() const;

    // The window that has the keyboard (the X input focus), or 0 when none has it or it
    // follows the pointer.
    NativeWindow focusWindow() const;

    // The innermost window that shows at a point of the screen.
    NativeWindow windowAt (juce::Point<int> onScreen) const;

    // Where a window lies on the screen, or an empty rectangle when it is gone.
    juce::Rectangle<int> boundsOf (NativeWindow window) const;

    // Asks a top-level window to close, as a window manager's close button does.
    void askToClose (NativeWindow window);

    void moveTo (juce::Point<int> onScreen);

    // A press and release of a button (1 left, 2 middle, 3 right) where the pointer is.
    void clickButton (unsigned int button = 1);
    // The two halves of a click, for a press held a while or dragged (moveTo while held).
    void pressButton (unsigned int button = 1);
    void releaseButton (unsigned int button = 1);
    void clickAt (juce::Point<int> onScreen, unsigned int button = 1);
    // The pointer moved onto the point and its button pressed and let go in the same
    // instant, as a quick hand does: the motion, the press and the release reach the
    // program together.
    void clickAtOnce (juce::Point<int> onScreen, unsigned int button = 1);

    void pressKey (KeySymbol key);
    void releaseKey (KeySymbol key);

    // A key pressed and let go, as a typist does.
    void tapKey (KeySymbol key);

    // Lower-case letters, digits and blanks, one key each.
    void typeText (const char* text);

    // The colour the screen shows at a point.
    juce::Colour colourAt (juce::Point<int> onScreen) const;

    // Waits until the screen shows another colour than `from` at the point and keeps it
    // (a fade has ended), at most for the given time; returns the colour it shows then.
    // The default bound is generous: a busy machine may take seconds to answer, and a
    // wait that ends with the change costs no more than the change takes.
    juce::Colour waitForChangeAt (juce::Point<int> onScreen, juce::Colour from, int milliseconds = patience) const;

    // Runs what a person does on a thread of its own, with a connection of its own to the
    // display, while this thread (the message thread) runs its loop: a menu of the
    // program's runs a modal loop in the message thread, which then answers to nothing
    // else until the menu closes. When the actions leave such a menu or a window of the
    // program open (its keys never arrived), the person clicks on the empty desktop (a
    // point that no window covers) and presses Escape until it goes and the message thread
    // is back, so that the test can fail instead of waiting for ever.
    static void actAsAPerson (juce::Point<int> emptyDesktop, const std::function<void (RealInput&)>& actions);

    // Runs the message loop (on another thread: waits) until the condition holds, at most
    // for the given time.
    static bool waitUntil (const std::function<bool()>& condition, int milliseconds = patience);

    // How long a wait for what must come lasts at most, in milliseconds.
    static constexpr int patience = 15000;

    // Runs the message loop for a while.
    static void pump (int milliseconds);

private:
    void sendKey (KeySymbol key, bool down);
    void settle (int milliseconds);
    static void idle (int milliseconds);
    NativeWindow rootWindowProperty (const char* name) const;

    struct Connection;
    std::unique_ptr<Connection> connection;
};
