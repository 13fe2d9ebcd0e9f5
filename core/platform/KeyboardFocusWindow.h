#pragma once

namespace lorvaneq
{

// The host's window that has the keyboard beside an editor's window. A host holds a
// plug-in's editor in a window of its own; keys go to one of the host's windows (a
// control of its own, or a window that stands for its keyboard) unless the editor takes
// them. Where the framework's window takes the keyboard on every click, this hands it
// back after clicks that no part of the editor wanted it for, so the host's shortcuts
// keep working. One implementation file per platform in this folder.
//
// Windows are native handles as the framework's peers give them out
// (juce::ComponentPeer::getNativeHandle). Message thread.
class KeyboardFocusWindow
{
public:
    // Notes the window that has the keyboard now, when it is another window in the same
    // top-level window as `ownWindow` and not inside it (a host's window beside the
    // editor's). Called while the pointer moves over the editor, before any click.
    void noteHolderBeside (void* ownWindow);

    // After a click into `ownWindow` that no part of the editor took the keyboard for:
    // gives the keyboard back to the noted window, if `ownWindow` or a window inside it
    // has it now and the noted window still lies beside it.
    void giveBackAfterClick (void* ownWindow);

private:
    // X window ids on Linux (0: none); unused on systems whose clicks move no keyboard.
    unsigned long holder = 0;
    // What noteHolderBeside last looked at: the same pair is not looked at again.
    unsigned long lastFocusSeen = 0, lastOwnWindowSeen = 0;
};

} // namespace lorvaneq
