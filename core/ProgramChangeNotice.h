#pragma once

#include "ParameterDefinitions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace lorvaneq
{

// Tells a processor's host of a program selection: the parameters' new values, then that
// its display is out of date (the framework's updateHostDisplay with the default change
// details). Never from inside the call that made the selection: hosts call into the
// plug-in while holding locks of their own, and some answer a notice by taking the same
// lock again; told from inside their own call, such a host waits for itself.
//
// On the message thread, which is the host's own thread when the host serves the
// plug-in's run loop, the framework's clients would tell the host at once, so there both
// wait for the message thread's next message (posts made before it arrives share it),
// and the values then told are the ones the parameters hold by then.
//
// On any other thread the display update goes out at once, on that thread: the clients
// then hand it to the host later from their message thread themselves. The values go
// out at once too, except in the VST3 client: it keeps what a host thread reports until
// its next audio block and reports it from there, and a state restored meanwhile, which
// that client does not report at all (its host reads the restored values from the
// controller), would be overwritten in the host by the stale program values. There the
// values wait for the end of the next audio block (deliverOnAudioThread).
//
// A selection the VST3 host makes itself in a call on a thread of its own (its program
// list, through the program-change parameter) differs in two ways. The host holds the
// program already, and the client's only answer to a display update would be a restart
// for changed values, asking the host to read every value from the client's controller,
// which holds the selection's values only once the host has heard of them from the audio
// block: Ardour 7.3 takes the old values it reads there and sends them back to the
// processor. So no display update goes out. And until that block the host may still send
// back values it holds from before (the reads and input parameter changes of its own
// controls): those are stale, so the block puts the selection's values back before it
// tells them. A selection made by MIDI input inside a block is told at the end of that
// block as the values stand, so that controller changes after it in the block win.
//
// A restored state supersedes values not yet told (dropParameterValues): the host
// learns the restored ones from the restore.
//
// The owner deletes it on the message thread, as hosts delete plug-ins, while no audio
// block runs, so nothing can be in delivery while it goes; what was not delivered is
// dropped.
class ProgramChangeNotice : private juce::AsyncUpdater
{
public:
    explicit ProgramChangeNotice (juce::AudioProcessor& processorToNotify) : processor (processorToNotify) {}
    ~ProgramChangeNotice() override { cancelPendingUpdate(); }

    // Where a selection is made: in a call of the host's or the editor's, or by MIDI
    // input inside an audio block.
    enum class Origin
    {
        call,
        audioBlock
    };

    // The display update. Any thread.
    void postDisplayUpdate (Origin origin)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            displayForMessage = true;
            triggerAsyncUpdate();
        }
        else if (! isVst3HostCall (origin))
        {
            processor.updateHostDisplay();
        }
    }

    // The values the parameters hold, once a selection has set them all. Any thread.
    void postParameterValues (Origin origin)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            valuesForMessage = true;
            triggerAsyncUpdate();
        }
        else if (processor.wrapperType == juce::AudioProcessor::wrapperType_VST3)
        {
            const bool putBack = origin == Origin::call;
            if (putBack)
                keepSelectedValues();
            putBackSelectedValues.store (putBack, std::memory_order_relaxed);
            valuesForAudioBlock.store (true, std::memory_order_release);
        }
        else
        {
            tellParameterValues();
        }
    }

    // Values posted but not yet told are not told. Any thread.
    void dropParameterValues() noexcept
    {
        valuesForMessage = false;
        valuesForAudioBlock = false;
    }

    // At the end of an audio block: the values that wait for it go out, a host's
    // selection's put back first. Audio thread.
    void deliverOnAudioThread()
    {
        if (! (valuesForAudioBlock.load (std::memory_order_relaxed) && valuesForAudioBlock.exchange (false, std::memory_order_acquire)))
            return;

        if (putBackSelectedValues.load (std::memory_order_relaxed))
        {
            const auto& parameters = processor.getParameters();
            for (int i = 0; i < juce::jmin (parameters.size(), (int) numParameters); ++i)
                if (const auto value = selectedValues[(size_t) i].load (std::memory_order_relaxed); parameters[i]->getValue() != value)
                    parameters[i]->setValue (value);
        }

        tellParameterValues();
    }

    // Drops everything not yet delivered. Message thread, or while no other thread can
    // reach the processor.
    void cancel() noexcept
    {
        cancelPendingUpdate();
        displayForMessage = false;
        dropParameterValues();
    }

private:
    bool isVst3HostCall (Origin origin) const noexcept
    {
        return origin == Origin::call && processor.wrapperType == juce::AudioProcessor::wrapperType_VST3;
    }

    void keepSelectedValues() noexcept
    {
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < juce::jmin (parameters.size(), (int) numParameters); ++i)
            selectedValues[(size_t) i].store (parameters[i]->getValue(), std::memory_order_relaxed);
    }

    void handleAsyncUpdate() override
    {
        if (valuesForMessage.exchange (false))
            tellParameterValues();
        if (displayForMessage.exchange (false))
            processor.updateHostDisplay();
    }

    // Every parameter's value to every listener (the plug-in client among them), as a
    // change of the plug-in's own. Allocates nothing and takes only the listener locks,
    // so the audio thread may do it.
    void tellParameterValues()
    {
        for (auto* parameter : processor.getParameters())
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> displayForMessage { false };
    std::atomic<bool> valuesForMessage { false };
    std::atomic<bool> valuesForAudioBlock { false };
    // The host's selection waiting for the audio block: the values it set, in parameter
    // order, and whether the block puts them back.
    std::array<std::atomic<float>, numParameters> selectedValues {};
    std::atomic<bool> putBackSelectedValues { false };

    JUCE_DECLARE_NON_COPYABLE (ProgramChangeNotice)
};

} // namespace lorvaneq
