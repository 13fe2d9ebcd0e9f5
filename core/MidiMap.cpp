/*
 * Maps controller values to parameter steps, builds the echo message for a step, and keeps each
 * parameter's mapping in a slot that needs no lock. pack runs every entry through
 * clampedToFieldRanges, so a stored word always unpacks to in-range fields. controllerValueToStep
 * clamps again, so it also handles unclamped entries. MidiMapSlot holds the four fields in one
 * atomic word. load and store are single atomic operations. learn reads the word, edits it and
 * retries until it succeeds, so that it changes only cc and channel.
 */
#include "MidiMap.h"

#include <algorithm>
#include <cstdlib>

namespace lorvaneq
{

namespace
{
    // Bit layout of a packed entry: cc + 1 (0..128) in 8 bits, channel (0..16) in 5,
    // minValue and maxValue (0..127) in 7 each.
    constexpr int channelShift = 8;
    constexpr int minShift = 13;
    constexpr int maxShift = 20;
    constexpr std::uint32_t ccMask = 0xFF;
    constexpr std::uint32_t channelMask = 0x1F;
    constexpr std::uint32_t valueMask = 0x7F;
}

bool MidiMapEntry::operator== (const MidiMapEntry& other) const noexcept
{
    return cc == other.cc && channel == other.channel && minValue == other.minValue && maxValue == other.maxValue;
}

MidiMapEntry defaultMidiMapEntry (const ParameterDefinition& row) noexcept
{
    // A table default outside -1..127 is clamped here rather than stored as given.
    return clampedToFieldRanges ({ row.defaultMidiCC, 0, 0, 127 });
}

MidiMapEntry clampedToFieldRanges (const MidiMapEntry& entry) noexcept
{
    return { std::clamp (entry.cc, -1, 127),
             std::clamp (entry.channel, 0, 16),
             std::clamp (entry.minValue, 0, 127),
             std::clamp (entry.maxValue, 0, 127) };
}

std::optional<int> controllerValueToStep (const MidiMapEntry& entry, int controllerValue) noexcept
{
    // Entries from the slots are in range; the arithmetic stays in int for any input.
    const auto limited = clampedToFieldRanges (entry);
    const int range = limited.maxValue - limited.minValue;

    if (range == 0)
        return std::nullopt;

    const int span = std::abs (range);
    // Worked with 127 steps: minValue 100, maxValue 20 and controller 60 give range -80, span 80,
    // lowEnd 20 and offset 40. Then steps is 40*127/80 = 63, and the inverted result is 127-63 =
    // 64.
    const int lowEnd = range > 0 ? limited.minValue : limited.maxValue;
    const int offset = std::clamp (controllerValue - lowEnd, 0, span);
    const int steps = offset * parameterSteps / span;   // 0..127, rounded down

    return range > 0 ? steps : parameterSteps - steps;
}

std::optional<std::array<std::uint8_t, 3>> echoMessageFor (const MidiMapEntry& entry, int value) noexcept
{
    if (entry.cc < 0)
        return std::nullopt;

    const int channelNibble = entry.channel <= 0 ? 0 : std::min (entry.channel - 1, 15);

    return std::array<std::uint8_t, 3> { (std::uint8_t) (0xB0 | channelNibble),
                                         (std::uint8_t) (entry.cc & 0x7F),
                                         (std::uint8_t) (value & 0x7F) };
}

//==============================================================================
MidiMapSlot::MidiMapSlot() noexcept
    : packed (pack (MidiMapEntry {}))
{
}

MidiMapEntry MidiMapSlot::load() const noexcept
{
    return unpack (packed.load (std::memory_order_relaxed));
}

void MidiMapSlot::store (const MidiMapEntry& entry) noexcept
{
    packed.store (pack (entry), std::memory_order_relaxed);
}

void MidiMapSlot::learn (int cc, int channel) noexcept
{
    auto word = packed.load (std::memory_order_relaxed);

    for (;;)
    {
        auto entry = unpack (word);
        entry.cc = cc;
        entry.channel = channel;

        // On failure, compare_exchange_weak reloads word with the current value, so the loop
        // applies cc and channel again to whatever range another thread stored meanwhile. The loop
        // also absorbs the weak form's spurious failures.
        if (packed.compare_exchange_weak (word, pack (entry), std::memory_order_relaxed))
            return;
    }
}

std::uint32_t MidiMapSlot::pack (const MidiMapEntry& entry) noexcept
{
    const auto limited = clampedToFieldRanges (entry);

    // cc is stored plus one so that -1 (none) packs as 0. The fields take bits 0-7, 8-12, 13-19
    // and 20-26.
    return (std::uint32_t) (limited.cc + 1)
         | ((std::uint32_t) limited.channel << channelShift)
         | ((std::uint32_t) limited.minValue << minShift)
         | ((std::uint32_t) limited.maxValue << maxShift);
}

MidiMapEntry MidiMapSlot::unpack (std::uint32_t word) noexcept
{
    return { (std::int32_t) (word & ccMask) - 1,
             (std::int32_t) ((word >> channelShift) & channelMask),
             (std::int32_t) ((word >> minShift) & valueMask),
             (std::int32_t) ((word >> maxShift) & valueMask) };
}

} // namespace lorvaneq
