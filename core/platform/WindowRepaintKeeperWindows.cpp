#include "WindowRepaintKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lorvaneq
{

namespace
{
    // How long without a vertical blank counts as none coming: several frames even at
    // the slowest refresh rates, and more than a busy message thread delays one.
    constexpr juce::uint32 vBlankPatienceMilliseconds = 250;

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
                if (juce::ComponentPeer::isValidPeer (peer))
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
