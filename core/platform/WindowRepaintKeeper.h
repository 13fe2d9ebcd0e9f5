#pragma once

#include <memory>

namespace juce
{
class Component;
}

namespace lorvaneq
{

// Keeps the plug-in's windows painting where the system gives the framework no display
// refresh signal. On Windows the framework passes a window's repaints on to the system
// only at the display's vertical blank, which it learns from the graphics driver; where
// the driver reports none (no display output, as on some virtual machines and remote
// sessions, or Wine on a display without a graphics driver) nothing is painted after a
// window's first paint: knobs do not turn, the About screen never shows. While a keeper
// lives and its component's window has had no vertical blank for a moment, the pending
// repaints of every window of the module are carried out from a timer instead, about as
// often as a display refreshes. On Linux the framework paints from a timer of its own,
// and a keeper does nothing.
//
// Held by the editor for its lifetime (the plug-in's other windows never outlive the
// editors). One implementation file per platform in this folder. Message thread.
class WindowRepaintKeeper
{
public:
    explicit WindowRepaintKeeper (juce::Component& watched);
    ~WindowRepaintKeeper();

    WindowRepaintKeeper (const WindowRepaintKeeper&) = delete;
    WindowRepaintKeeper& operator= (const WindowRepaintKeeper&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch;
};

} // namespace lorvaneq
