// The framework's X windows take the input focus on every button press, before the press
// reaches a component: its press handling brings the window to the front and makes it
// the active one (an XSetInputFocus request, then a _NET_ACTIVE_WINDOW message), whatever
// was clicked, and does so once more when the window's top component comes to the front on
// clicks (the VST3 client's does). Inside a host that takes the keys from the host's
// window. This file stands between the framework and three of its X calls, which the
// framework makes through its table of X functions (juce::X11Symbols) on its message
// thread, under its X lock:
// - XNextEvent: a button press in a window of ours that sits inside a host's window is
//   judged by the framework's own rule for the keyboard on a click, from the press's own
//   position, before anything of it has run;
// - XSetInputFocus: the bring-to-front requests of a press that gives no component the
//   keyboard are dropped, and so are a menu's window's while ours holds the keyboard for
//   it; every other request passes, and the host's window that had the keyboard is noted
//   when one brings it into a window of ours;
// - XSendEvent: the press's _NET_ACTIVE_WINDOW messages end its bring-to-front steps;
// - XUnmapWindow, XDestroyWindow: a window of ours that goes while it has the keyboard,
//   while a menu's chosen item is carried out, first leaves the keyboard in the window
//   that holds it for the item.
// Components that take the keyboard afterwards (in their own mouse handlers, or by the
// framework's click rule) ask for it themselves, after those steps, and get it.
//
// This file sees the framework's X11 declarations, which its precompiled header leaves
// out: it is compiled without that header (targets/CMakeLists.txt).

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "NotedXErrorsLinux.h"

#include <algorithm>
#include <map>
#include <vector>

namespace lorvaneq
{

namespace
{
    using X11 = juce::X11Symbols;

    // The framework's X calls as they were before this file stood between them (Xlib's, or
    // another wrapper's that calls on to Xlib's).
    struct FrameworkCalls
    {
        X11* table = nullptr;
        decltype (X11::xNextEvent) nextEvent = nullptr;
        decltype (X11::xSetInputFocus) setInputFocus = nullptr;
        decltype (X11::xSendEvent) sendEvent = nullptr;
        decltype (X11::xUnmapWindow) unmapWindow = nullptr;
        decltype (X11::xDestroyWindow) destroyWindow = nullptr;
    };
    FrameworkCalls framework;

    // The press whose bring-to-front step the framework is running: its window, and how many
    // _NET_ACTIVE_WINDOW messages end the step (the window is brought to the front once for
    // the press, and once more when its top component comes to the front on clicks). Only
    // a press that gives no component the keyboard is noted here.
    struct PressLeavingTheKeyboard
    {
        ::Window window = None;
        int frontMessagesLeft = 0;
    };
    PressLeavingTheKeyboard press;

    // For each window of ours inside a host's window: the host's window that had the
    // keyboard when it last came into ours.
    std::map<::Window, ::Window> keyboardCameFrom;

    // The window of ours that holds the keyboard for a menu while it shows, or None.
    ::Window holdsTheKeyboardForAMenu = None;

    // The window of ours that holds the keyboard for a menu and for what its chosen item
    // does (from the menu's showing until the item has been carried out), or None.
    ::Window holdsTheKeyboardForAnItem = None;

    // The part of one of our windows that had the keyboard when a focus-in event of that
    // window was fetched, until the next event is fetched.
    juce::Component::SafePointer<juce::Component> partThatAskedLast;

    ::Display* frameworkDisplay()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }

    ::Window toXWindow (void* nativeHandle)
    {
        return static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (nativeHandle));
    }

    juce::ComponentPeer* peerOf (::Window window)
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer (i); toXWindow (peer->getNativeHandle()) == window)
                return peer;
        return nullptr;
    }

    // The window that has the input focus, or None when none has it or it follows the
    // pointer.
    ::Window focusWindow (::Display* display)
    {
        ::Window focus = None;
        int revertTo = 0;
        X11::getInstance()->xGetInputFocus (display, &focus, &revertTo);
        return focus == PointerRoot ? None : focus;
    }

    // The windows from `window` up to the top-level one (the root's child that holds it:
    // the window manager's frame when one runs), or nothing when the window is gone.
    std::vector<::Window> windowAndAncestors (::Display* display, ::Window window)
    {
        auto* x11 = X11::getInstance();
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

    // Whether `window` is another window in the same top-level window as ours, not inside
    // it; `ownChain` is our window and its ancestors (windowAndAncestors). Errors (either
    // window gone) are the caller's to note.
    bool liesBeside (::Display* display, ::Window window, const std::vector<::Window>& ownChain)
    {
        const auto windowChain = windowAndAncestors (display, window);

        return ! windowChain.empty() && ! ownChain.empty() && windowChain.back() == ownChain.back()
               && ! contains (windowChain, ownChain.front());
    }

    // Whether a window of ours sits inside another program's window. A top-level window is
    // the root's child, or, under a window manager that has put it into a frame of its
    // own, carries the window manager's state (WM_STATE); an embedded one is neither.
    bool sitsInsideAHostsWindow (::Display* display, ::Window window)
    {
        auto* x11 = X11::getInstance();
        ::Window root = None, parent = None, *children = nullptr;
        unsigned int childCount = 0;

        if (x11->xQueryTree (display, window, &root, &parent, &children, &childCount) == 0)
            return false;
        if (children != nullptr)
            x11->xFree (children);
        if (parent == root)
            return false;

        const auto wmState = juce::XWindowSystem::getInstance()->getAtoms().state;
        if (wmState == None)
            return true; // no window manager has run on this display

        const juce::XWindowSystemUtilities::GetXProperty state (display, window, wmState, 0, 1, false, wmState);
        return ! (state.success && state.actualType == wmState);
    }

    // Whether a part of the window takes the keys that reach it: a component of it has the
    // keyboard focus, or a modal one (a question, the slot list) shows in it.
    bool aPartTakesTheKeys (juce::ComponentPeer& peer)
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && focused->getPeer() == &peer)
            return true;

        auto& modalParts = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modalParts.getNumModalComponents(); ++i)
            if (auto* part = modalParts.getModalComponent (i); part != nullptr && part->isShowing() && part->getPeer() == &peer)
                return true;

        return false;
    }

    // Whether the window is one of our windows that come and go with a menu.
    bool isAMenusWindow (::Window window)
    {
        auto* peer = peerOf (window);
        return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
    }

    // The framework's rule for a request of the keyboard for a component
    // (Component::grabKeyboardFocus), without carrying it out: whether a component then
    // has it, so that the window needs the input focus.
    bool takesTheKeyboardWhenAsked (juce::Component& component, bool canTryParent)
    {
        if (! component.isShowing())
            return false;

        if (component.getWantsKeyboardFocus() && (component.isEnabled() || component.getParentComponent() == nullptr))
            return true;

        // A component inside that has the keyboard keeps it.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused != nullptr && component.isParentOf (focused) && focused->isShowing())
            return true;

        if (auto traverser = component.createKeyboardFocusTraverser())
            if (auto* defaultPart = traverser->getDefaultComponent (&component))
                return takesTheKeyboardWhenAsked (*defaultPart, false);

        auto* parent = component.getParentComponent();
        return canTryParent && parent != nullptr && takesTheKeyboardWhenAsked (*parent, true);
    }

    struct WhatThePressDoes
    {
        bool givesAComponentTheKeyboard = false;
        int frontMessages = 1;
    };

    // What the framework will do with the keyboard for a press at the position the event
    // gives (in the window's physical pixels), as its press handling and its component's
    // mouse-down handling have it (before the component's own mouseDown): the component
    // under the press, unless a modal component blocks it, takes the keyboard when it does
    // on clicks, and so do the components above it that come to the front on clicks.
    WhatThePressDoes whatThePressDoes (juce::ComponentPeer& peer, const XButtonEvent& event)
    {
        auto& top = peer.getComponent();
        const auto scale = peer.getPlatformScaleFactor() * (double) top.getDesktopScaleFactor();
        const juce::Point<float> position ((float) (event.x / scale), (float) (event.y / scale));

        WhatThePressDoes outcome;
        auto* clicked = top.contains (position) ? top.getComponentAt (position) : nullptr;

        // A modal component in front takes the press for itself afterwards (it comes to the
        // front and asks for the keyboard when it wants it).
        if (clicked == nullptr || clicked->isCurrentlyBlockedByAnotherModalComponent())
            return outcome;

        for (auto* component = clicked; component != nullptr; component = component->getParentComponent())
        {
            if (! component->isBroughtToFrontOnMouseClick())
                continue;

            if (component == &top)
                ++outcome.frontMessages;

            outcome.givesAComponentTheKeyboard = outcome.givesAComponentTheKeyboard || component->hasKeyboardFocus (true)
                                                 || takesTheKeyboardWhenAsked (*component, true);
        }

        if (clicked->getMouseClickGrabsKeyboardFocus())
            outcome.givesAComponentTheKeyboard = outcome.givesAComponentTheKeyboard
                                                 || takesTheKeyboardWhenAsked (*clicked, true);

        return outcome;
    }

    // Whether a top-level window takes the keyboard through the window manager's
    // WM_TAKE_FOCUS message (WM_PROTOCOLS lists it): it then puts the input focus on a
    // window of its choice.
    bool takesFocusWhenAsked (::Display* display, ::Window window)
    {
        const auto& atoms = juce::XWindowSystem::getInstance()->getAtoms();
        const auto takeFocus = atoms.protocolList[juce::XWindowSystemUtilities::Atoms::TAKE_FOCUS];
        if (atoms.protocols == None || takeFocus == None)
            return false;

        const juce::XWindowSystemUtilities::GetXProperty protocols (display, window, atoms.protocols, 0, 32, false, XA_ATOM);
        if (! protocols.success || protocols.actualFormat != 32)
            return false;

        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const long*> (protocols.data);
        return std::find (items, items + protocols.numItems, (long) takeFocus) != items + protocols.numItems;
    }

    // Gives the keyboard back to the host's window it came from into `own`, when that still
    // lies beside `own`. A host's top-level window that holds ours inside it is asked to
    // take the keyboard as a window manager asks it, so that it puts it where it keeps it
    // (a window for the keyboard beside ours, where keys reach it wherever the pointer
    // rests).
    void giveKeyboardBack (::Display* display, ::Window own)
    {
        const auto cameFrom = keyboardCameFrom.find (own);
        if (cameFrom == keyboardCameFrom.end())
            return;

        const auto target = cameFrom->second;
        const NotedXErrors errors (display);
        const auto ownChain = windowAndAncestors (display, own);
        if (! liesBeside (display, target, ownChain) || errors.any())
            return;

        framework.setInputFocus (display, target, RevertToParent, CurrentTime);

        const auto& atoms = juce::XWindowSystem::getInstance()->getAtoms();
        if (contains (ownChain, target) && takesFocusWhenAsked (display, target))
        {
            XEvent message {};
            message.xclient.type = ClientMessage;
            message.xclient.window = target;
            message.xclient.message_type = atoms.protocols;
            message.xclient.format = 32;
            message.xclient.data.l[0] = (long) atoms.protocolList[juce::XWindowSystemUtilities::Atoms::TAKE_FOCUS];
            message.xclient.data.l[1] = CurrentTime;
            framework.sendEvent (display, target, False, NoEventMask, &message);
        }
    }

    // A press that the framework is about to handle.
    void notePress (::Display* display, const XEvent& event)
    {
        press = {};

        // Only the three buttons bring the window to the front (the wheel's presses do not).
        if (event.type != ButtonPress || event.xbutton.button < Button1 || event.xbutton.button > Button3)
            return;

        const auto window = event.xbutton.window;
        auto* peer = peerOf (window);
        if (peer == nullptr || ! sitsInsideAHostsWindow (display, window))
            return;

        const auto outcome = whatThePressDoes (*peer, event.xbutton);
        if (outcome.givesAComponentTheKeyboard)
            return;

        press = { window, outcome.frontMessages };

        // The keyboard that a part took earlier (a message box since dismissed) and that no
        // part takes any more goes back where it came from.
        if (peer->isFocused() && ! aPartTakesTheKeys (*peer))
            giveKeyboardBack (display, window);
    }

    // Notes the host's window that has the keyboard now, before a request brings it into
    // `window`, when that is a window of ours inside a host's window.
    void noteWhereTheKeyboardComesFrom (::Display* display, ::Window window)
    {
        if (peerOf (window) == nullptr || ! sitsInsideAHostsWindow (display, window))
            return;

        const auto focus = focusWindow (display);
        if (focus == None || focus == window || peerOf (focus) != nullptr)
            return;

        const NotedXErrors errors (display);
        const auto ownChain = windowAndAncestors (display, window);
        if (! liesBeside (display, focus, ownChain) || errors.any())
            return;

        // A host's window that holds ours inside it takes the keys only while the pointer
        // is elsewhere: a window that the host keeps for the keyboard beside ours (where
        // its own focus handling puts the keyboard once the window manager has given it
        // the host's window after a click) is the one noted, once seen, for as long as it
        // lies beside ours (window ids come again after windows have gone).
        const auto [noted, isNew] = keyboardCameFrom.try_emplace (window, focus);
        const auto keepNoted = contains (ownChain, focus) && ! contains (ownChain, noted->second)
                               && liesBeside (display, noted->second, ownChain);
        if (! isNew && ! keepNoted)
            noted->second = focus;

        // Windows of editors since closed are forgotten.
        for (auto entry = keyboardCameFrom.begin(); entry != keyboardCameFrom.end();)
            entry = peerOf (entry->first) == nullptr ? keyboardCameFrom.erase (entry) : std::next (entry);
    }

    // A window of ours is about to go (unmapped or destroyed). When it has the keyboard
    // while a menu's chosen item is carried out (a file chooser, a message box of the
    // framework), the keyboard goes first into the window that holds it for the item: the
    // X server would hand it to the going window's parent, and the window manager then to
    // the host's window, whose own focus handling answers later than the dialog that
    // follows (the notice after a file chooser) asks for the keyboard, and takes it away.
    void keepTheKeyboardAsAWindowGoes (::Display* display, ::Window going)
    {
        if (holdsTheKeyboardForAnItem == None || going == holdsTheKeyboardForAnItem)
            return;

        const auto focus = focusWindow (display);
        if (focus == None)
            return;

        const NotedXErrors errors (display);
        if (! contains (windowAndAncestors (display, focus), going) || errors.any())
            return;

        framework.setInputFocus (display, holdsTheKeyboardForAnItem, RevertToParent, CurrentTime);
    }

    // A part that asks for the keyboard while its window is not counted as focused (a
    // notice or question shown as a file chooser closes, before the window's focus-in
    // event has been handled) gets it at once. The framework's handling of that focus-in
    // then hands the keyboard to the part that had it when the window last lost it, or to
    // the window's own top component: an older owner (in the standalone program the
    // window's own keys behind the notice, which Return then presses). The part that asked
    // last keeps it: it gets it back before the next event is handled.
    void noteWhoHasTheKeyboardAsAWindowGetsIt (const XEvent& event)
    {
        partThatAskedLast = nullptr;
        if (event.type != FocusIn)
            return;

        auto* peer = peerOf (event.xfocus.window);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (peer != nullptr && focused != nullptr && focused->getPeer() == peer)
            partThatAskedLast = focused;
    }

    void keepTheKeyboardWithThePartThatAskedLast()
    {
        auto* part = partThatAskedLast.getComponent();
        partThatAskedLast = nullptr;

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (part != nullptr && focused != nullptr && focused != part && focused->getPeer() == part->getPeer()
            && part->isShowing())
            part->grabKeyboardFocus();
    }

    //==============================================================================
    // The state above belongs to the message thread, where the framework handles its
    // windows' events and makes their requests.

    int nextEvent (::Display* display, XEvent* event)
    {
        const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        if (onMessageThread)
            keepTheKeyboardWithThePartThatAskedLast();

        const auto result = framework.nextEvent (display, event);
        if (onMessageThread)
        {
            notePress (display, *event);
            noteWhoHasTheKeyboardAsAWindowGetsIt (*event);
        }
        return result;
    }

    void setInputFocus (::Display* display, ::Window window, int revertTo, ::Time time)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            // The bring-to-front request of a press that gives no component the keyboard.
            if (press.window != None && window == press.window)
                return;

            // The menu's window would take the keyboard for itself once ours has it (as
            // the framework hands it to a modal component's window), and leave it to no
            // window when it closes: its keys reach it through ours.
            if (holdsTheKeyboardForAMenu != None && window != holdsTheKeyboardForAMenu && isAMenusWindow (window))
                return;

            noteWhereTheKeyboardComesFrom (display, window);
        }

        framework.setInputFocus (display, window, revertTo, time);
    }

    void unmapWindow (::Display* display, ::Window window)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            keepTheKeyboardAsAWindowGoes (display, window);
        framework.unmapWindow (display, window);
    }

    void destroyWindow (::Display* display, ::Window window)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            keepTheKeyboardAsAWindowGoes (display, window);
        framework.destroyWindow (display, window);
    }

    Status sendEvent (::Display* display, ::Window destination, Bool propagate, long eventMask, XEvent* event)
    {
        const auto result = framework.sendEvent (display, destination, propagate, eventMask, event);

        if (juce::MessageManager::existsAndIsCurrentThread() && press.window != None
            && event->type == ClientMessage && event->xclient.window == press.window
            && event->xclient.message_type == juce::XWindowSystem::getInstance()->getAtoms().activeWin
            && --press.frontMessagesLeft <= 0)
            press = {};

        return result;
    }
}

void keepClicksFromTakingTheHostsKeyboard()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (! windowSystem->isX11Available())
        return;

    // The framework loads its table once per window system; a new table (after the
    // framework's GUI was shut down and started again) holds Xlib's functions again.
    auto* x11 = X11::getInstance();
    if (x11->xNextEvent == nextEvent || (framework.table == x11 && x11->xNextEvent != framework.nextEvent))
        return;

    framework = { x11, x11->xNextEvent, x11->xSetInputFocus, x11->xSendEvent, x11->xUnmapWindow, x11->xDestroyWindow };
    x11->xNextEvent = nextEvent;
    x11->xSetInputFocus = setInputFocus;
    x11->xSendEvent = sendEvent;
    x11->xUnmapWindow = unmapWindow;
    x11->xDestroyWindow = destroyWindow;
}

KeyboardWhileMenuShows::KeyboardWhileMenuShows (juce::Component& shownFrom)
{
    auto* display = frameworkDisplay();
    auto* peer = shownFrom.getPeer();
    if (display == nullptr || peer == nullptr || framework.table == nullptr)
        return;

    const auto own = toXWindow (peer->getNativeHandle());
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (! sitsInsideAHostsWindow (display, own))
            return;
    }

    window = own;
    holdsTheKeyboardForAnItem = own;
    if (peer->isFocused())
        return;   // it had the keyboard already, and keeps it afterwards

    tookTheKeyboard = true;
    holdsTheKeyboardForAMenu = own;
    peer->grabFocus();
}

void KeyboardWhileMenuShows::menuHasClosed()
{
    if (holdsTheKeyboardForAMenu == window)
        holdsTheKeyboardForAMenu = None;
}

KeyboardWhileMenuShows::~KeyboardWhileMenuShows()
{
    if (window == None)
        return;

    menuHasClosed();
    if (holdsTheKeyboardForAnItem == window)
        holdsTheKeyboardForAnItem = None;
    if (! tookTheKeyboard)
        return;

    auto* display = frameworkDisplay();
    auto* peer = peerOf (window);
    if (display == nullptr || peer == nullptr)
        return;

    if (peer->isFocused() && ! aPartTakesTheKeys (*peer))
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        giveKeyboardBack (display, window);
    }
}

} // namespace lorvaneq
