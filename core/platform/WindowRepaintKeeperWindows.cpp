#include "WindowRepaintKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

namespace
{
    // How long without a vertical blank counts as none coming: several frames even at
    // the slowest refresh rates, and more than a busy message thread delays one.
    constexpr juce::uint32 vBlankPatienceMilliseconds = 250;

    // The framework redraws a window that is not opaque whole on every call to carry out
    // its pending repaints, whether any are pending or not. The drop shadows beside each
    // window are such windows that take no clicks; they show only what their owner's
    // moves draw into them, and redrawing them at the timer's rate would keep the
    // message thread and the window system busy for nothing.
    bool isDropShadow (juce::Component& window)
    {
        bool takesClicks = false, childrenTakeClicks = false;
        window.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        return ! window.isOpaque() && ! takesClicks && ! childrenTakeClicks;
    }

    // One for the process, however many editors keep it.
    class RepaintPump : private juce::Timer
    {
    public:
        RepaintPump() { startTimerHz (60); }
        ~RepaintPump() override { stopTimer(); }

        void vBlankArrived() noexcept { lastVBlank = juce::Time::getMillisecondCounter(); }

    private:
        void timerCallback() override
        {
            if (juce::Time::getMillisecondCounter() - lastVBlank < vBlankPatienceMilliseconds)
                return;

            // Painting can handle messages sent from other threads, which may delete a
            // window: each is checked before its turn.
            juce::Array<juce::ComponentPeer*> peers;
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                peers.add (juce::ComponentPeer::getPeer (i));

            for (auto* peer : peers)
                if (juce::ComponentPeer::isValidPeer (peer) && ! isDropShadow (peer->getComponent()))
                    peer->performAnyPendingRepaintsNow();
        }

        juce::uint32 lastVBlank = 0;
    };
}

struct WindowRepaintKeeper::Watch
{
    explicit Watch (juce::Component& watched)
        : attachment (&watched, [this] { pump->vBlankArrived(); })
    {
    }

    juce::SharedResourcePointer<RepaintPump> pump;
    juce::VBlankAttachment attachment;
};

WindowRepaintKeeper::WindowRepaintKeeper (juce::Component& watched)
    : watch (std::make_unique<Watch> (watched))
{
}

WindowRepaintKeeper::~WindowRepaintKeeper() = default;

} // namespace lorvaneq
