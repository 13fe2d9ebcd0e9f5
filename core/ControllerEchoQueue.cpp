/*
 * Packs each pushed control change into its parameter's atomic slot and flags that parameter in a
 * bit mask; the drain swaps the mask for zero and emits the bytes of each flagged slot.
 */
#include "ControllerEchoQueue.h"

namespace lorvaneq
{

void ControllerEchoQueue::push (int parameterIndex, const std::array<std::uint8_t, 3>& message) noexcept
{
    // Out-of-range indices are dropped, which also keeps the shift within the mask.
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return;

    const auto word = (std::uint32_t) message[0]
                    | ((std::uint32_t) message[1] << 8)
                    | ((std::uint32_t) message[2] << 16);

    messages[(size_t) parameterIndex].store (word, std::memory_order_relaxed);
    // Release here pairs with the drain's acquire exchange, so a drain that sees the bit also sees
    // the slot's new word.
    waitingMask.fetch_or (1u << parameterIndex, std::memory_order_release);
}

void ControllerEchoQueue::drainInto (juce::MidiBuffer& midi)
{
    const auto mask = waitingMask.exchange (0, std::memory_order_acquire);

    for (int i = 0; i < numParameters; ++i)
    {
        if ((mask & (1u << i)) == 0)
            continue;

        const auto word = messages[(size_t) i].load (std::memory_order_relaxed);
        const std::uint8_t bytes[3] = { (std::uint8_t) word, (std::uint8_t) (word >> 8), (std::uint8_t) (word >> 16) };
        midi.addEvent (bytes, 3, 0);
    }
}

} // namespace lorvaneq
