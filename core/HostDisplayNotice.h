#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lorvaneq
{

// Tells a processor's host that its display is out of date (the framework's
// updateHostDisplay with the default change details), never from inside the call that
// asked for it. Hosts call into the plug-in while holding locks of their own, and some
// answer the notice by taking the same lock again: told from inside their own call, such
// a host waits for itself.
//
// On the message thread, which is the host's own thread when the host serves the
// plug-in's run loop, the framework's clients would tell the host at once, so there the
// update waits for the message thread's next message; posts made before it arrives share
// it. On any other thread (a host thread while the plug-in runs a message thread of its
// own, the audio thread) the update goes out at once, on that thread: the clients then
// hand it to the host later from their message thread themselves, and the update reads
// the clients' state on the thread the host is calling from, as it always has.
//
// The owner deletes it on the message thread, as hosts delete plug-ins, so no update can
// be in delivery while it goes; one not yet delivered is dropped.
class HostDisplayNotice : private juce::AsyncUpdater
{
public:
    explicit HostDisplayNotice (juce::AudioProcessor& processorToNotify) : processor (processorToNotify) {}
    ~HostDisplayNotice() override { cancelPendingUpdate(); }

    // Any thread.
    void post()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            triggerAsyncUpdate();
        else
            processor.updateHostDisplay();
    }

    // Drops an update that has not been delivered yet.
    void cancel() noexcept { cancelPendingUpdate(); }

private:
    void handleAsyncUpdate() override { processor.updateHostDisplay(); }

    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (HostDisplayNotice)
};

} // namespace lorvaneq
