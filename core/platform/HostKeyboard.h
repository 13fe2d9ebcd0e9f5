#pragma once

namespace juce
{
class Component;
}

namespace lorvaneq
{

// The keyboard of a host that holds the plug-in's editor in a window of its own. Keys go
// to one of the host's windows (a control of its own, or a window that stands for its
// keyboard) until a part of the editor takes them: a click on a part that takes no keys
// (a knob, a key, the background) leaves them with the host, so that its shortcuts keep
// working, while the parts that take keys (the name's in-place editor, the message boxes,
// the slot list, the settings panel's tick boxes) and the editor's menus get them. One
// implementation file per platform in this folder. Message thread.

// From now on, a button press in one of the plug-in's windows that sits inside a host's
// window moves the keyboard into that window only when the press gives one of its
// components the keyboard focus; a press on a part that takes none gives the keyboard
// back to the host's window it came from, when it is still in the plug-in's window with
// no part there to take it. Top-level windows (the standalone program's, the menus, the
// game's) are left as they are. In every window of the plug-in's, inside a host or not,
// a part that asks for the keyboard while its window is getting it back (a notice shown
// as a file chooser closes) keeps it, instead of the part that had it before. Call
// whenever an editor is made: once is enough while the framework's window system lives.
void keepClicksFromTakingTheHostsKeyboard();

// A menu shown from a component gets its keys through that component's window. While an
// object of this class lives, that window has the keyboard: through the menu, and through
// what the chosen item then does, so that a dialog it shows (a question, a notice, a file
// chooser and the notice after it) takes the keyboard from here. Keep the object until the
// item has been carried out. When it goes, the keyboard goes back to the host's window it
// came from, unless a part of the plug-in's window took it meanwhile (a message box, the
// name's editor). Nothing changes for a window that does not sit inside a host's window.
class KeyboardWhileMenuShows
{
public:
    explicit KeyboardWhileMenuShows (juce::Component& shownFrom);
    ~KeyboardWhileMenuShows();

    // The menu has closed: the windows that a chosen item opens take the keyboard as they
    // ask for it. A window of the plug-in's own that goes while it has the keyboard (a
    // file chooser, a message box of the framework) leaves it in the window that holds it
    // here, not to the window manager and the host to place. Called by the destructor when
    // not before.
    void menuHasClosed();

    KeyboardWhileMenuShows (const KeyboardWhileMenuShows&) = delete;
    KeyboardWhileMenuShows& operator= (const KeyboardWhileMenuShows&) = delete;

private:
    // The window that holds the keyboard for the menu (an X window id on Linux; 0: none),
    // and whether it took it for the menu (and gives it back).
    unsigned long window = 0;
    bool tookTheKeyboard = false;
};

} // namespace lorvaneq
