#pragma once

#include "ParameterDefinitions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace lorvaneq
{

// The control changes that echo parameter changes, waiting for the next audio block.
// One slot per parameter: a parameter echoed twice before the block keeps only its
// latest message, so the queue is bounded and never allocates. Any thread may push
// (host automation, the message thread, the audio thread); only the audio thread
// drains. Neither side waits for the other.
class ControllerEchoQueue
{
public:
    // Queues the three-byte control change for parameter index (0..19), replacing one
    // still waiting for it.
    void push (int parameterIndex, const std::array<std::uint8_t, 3>& message) noexcept;

    // Audio thread: appends every waiting message to midi at sample position 0, in
    // parameter order, and empties the queue.
    void drainInto (juce::MidiBuffer& midi);

private:
    // A slot holds its message's bytes in its low three bytes. A push writes the slot,
    // then sets the parameter's bit; the drain takes the bits, then reads the slots. A
    // push that lands between the two is sent now and, its bit being set again, once
    // more with the next block: never lost, at worst repeated.
    std::array<std::atomic<std::uint32_t>, numParameters> messages {};
    std::atomic<std::uint32_t> waitingMask { 0 };
};

} // namespace lorvaneq
